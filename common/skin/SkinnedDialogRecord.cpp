/*
 * Passes a dialog's messages to its previous procedure, skinning newly created children first and
 * dropping the record at WM_NCDESTROY.
 */
#include "SkinnedDialogRecord.h"

LRESULT SkinnedDialogRecord::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE) {
        registry_.SkinControl(reinterpret_cast<HWND>(lParam));
    } else if (message == WM_NCDESTROY) {
        // ForgetDialog deletes this record: nothing of it may be used afterwards.
        const HWND dialog = dialog_;
        // Called before ForgetDialog, because previous_ goes with the record.
        const LRESULT result = CallWindowProcA(previous_, dialog, message, wParam, lParam);
        registry_.ForgetDialog(dialog);
        return result;
    }
    return CallWindowProcA(previous_, dialog_, message, wParam, lParam);
}
