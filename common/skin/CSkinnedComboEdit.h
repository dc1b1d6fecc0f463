#pragma once
#include "CSkinnedEdit.h"

// The edit field of a simple combo box (CBS_SIMPLE): its frame is drawn on the
// combo box, around the edit.
class CSkinnedComboEdit : public CSkinnedEdit {
public:
    explicit CSkinnedComboEdit(HWND window) : CSkinnedEdit(window) {}

    SkinWindowDC GetFrameDC(RECT* rect) override;
};
