#include "SkinnedDialogRecord.h"
#include "CControlSkinHook.h"

LRESULT SkinnedDialogRecord::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE) {
        CControlSkinHook::SkinControl(reinterpret_cast<HWND>(lParam));
    } else if (message == WM_NCDESTROY) {
        // ForgetDialog deletes this record: nothing of it may be used afterwards.
        const HWND dialog = dialog_;
        const LRESULT result = CallWindowProcA(previous_, dialog, message, wParam, lParam);
        CControlSkinHook::ForgetDialog(dialog);
        return result;
    }
    return CallWindowProcA(previous_, dialog_, message, wParam, lParam);
}
