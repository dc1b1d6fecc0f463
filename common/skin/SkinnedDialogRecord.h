#pragma once
#include <windows.h>
#include "SkinRegistry.h"

// A dialog whose controls the skinning hook has skinned: the dialog is
// subclassed so that controls it creates later are skinned too, and so that
// the subclass goes with the dialog.
class SkinnedDialogRecord {
public:
    SkinnedDialogRecord(HWND dialog, WNDPROC previous, SkinRegistry& registry)
        : dialog_(dialog), previous_(previous), registry_(registry)
    {
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND Dialog() const { return dialog_; }
    WNDPROC PreviousProc() const { return previous_; }

private:
    HWND dialog_;
    WNDPROC previous_;
    SkinRegistry& registry_;
};
