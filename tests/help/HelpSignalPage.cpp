/*
 * Answers two messages sent to a hidden child window, so that a test can act through it. One goes
 * to the console callback; the other measures the font weight of a sibling control, by recording a
 * button's drawing or by asking other controls for their font.
 */
#include "HelpSignalPage.h"

namespace {

// The weight of the fonts a metafile creates; 0 when it creates none.
int CALLBACK FontRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM weight)
{
    if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
        const auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        *reinterpret_cast<LONG*>(weight) = font->elfw.elfLogFont.lfWeight;
    }
    // A nonzero result continues the enumeration, so with several created fonts the last one's
    // weight stands.
    return 1;
}

// An owner-drawn button's font is its own and only selected while it draws:
// the drawing is recorded into a metafile, which names the font it creates.
LONG DrawnFontWeight(HWND button)
{
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    SendMessageA(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(recorder), PRF_CLIENT);
    HENHMETAFILE drawing = CloseEnhMetaFile(recorder);
    LONG weight = 0;
    EnumEnhMetaFile(nullptr, drawing, FontRecord, &weight, nullptr);
    DeleteEnhMetaFile(drawing);
    return weight;
}

}  // namespace

const MessageEntry HelpSignalPage::messageEntries[] = {
    OnMessage(kChooseSectionMessage, &HelpSignalPage::OnChooseSection),
    OnMessage(kFontWeightMessage, &HelpSignalPage::OnFontWeight),
};
const MessageMap HelpSignalPage::messageMap = MakeMessageMap(&CWnd::messageMap, HelpSignalPage::messageEntries);
const MessageMap* HelpSignalPage::GetMessageMap() const { return &messageMap; }

BOOL HelpSignalPage::Create(CWnd* main)
{
    return CreateEx(0, nullptr, kTitle, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, main->m_hWnd, nullptr);
}

LRESULT HelpSignalPage::OnChooseSection(WPARAM wParam, LPARAM)
{
    // -1 tells the sender that the page has no callback to pass the signal to.
    if (!console_) return -1;
    int section = static_cast<int>(wParam);
    // The callback gets the address of a local, which is valid only until the call returns.
    return console_(ConsoleSignal::HelpSection, reinterpret_cast<intptr_t>(&section));
}

LRESULT HelpSignalPage::OnFontWeight(WPARAM id, LPARAM)
{
    HWND control = ::GetDlgItem(GetParentHandle(), static_cast<int>(id));
    char type[32] = "";
    GetClassNameA(control, type, sizeof(type));
    if (lstrcmpiA(type, "Button") == 0) return DrawnFontWeight(control);
    LOGFONTA font = {};
    HFONT current = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
    // A control that reports no font, as one using the system font does, gives 0.
    return current && GetObjectA(current, sizeof(font), &font) ? font.lfWeight : 0;
}
