#pragma once
#include "CSkinnedEdit.h"

// The edit field of a simple combo box (CBS_SIMPLE): its frame is drawn on the
// combo box, around the edit.
class CSkinnedComboEdit : public CSkinnedEdit {
public:
    CSkinnedComboEdit(HWND window, SkinRegistry& registry) : CSkinnedEdit(window, registry) {}

    SkinWindowDC GetFrameDC(RECT* rect) override;
};
