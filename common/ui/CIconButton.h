#pragma once
#include "HoverTracker.h"
#include "CBitmap.h"
#include "CBrush.h"
#include "CButton.h"
#include "CFont.h"
#include "CToolTipCtrl.h"
#include <vector>

// The push button of the suite's dialogs: owner-drawn with an icon and a text on
// the dialog's background, a hot look (icon and text colour) while the mouse is
// over it or it has the focus, a pressed text colour, a grey icon when disabled,
// a hand cursor and an optional tooltip.
class CIconButton : public CButton {
public:
    // Sent by the button to itself when the mouse enters it.
    static const UINT kMouseEnterMessage = HoverTracker::kMouseEnterMessage;

    CIconButton();
    ~CIconButton() override;

    // Loads the hot icon and the normal icon (0: the hot one again).
    void SetIcon(UINT hotIconId, UINT normalIconId = 0);
    // For a button that changes its icons often: AddIcon keeps one more set of
    // hot and normal icon beside the others (0 for the first set); ShowIcon
    // switches to a set, which is loaded the first time it is shown and kept
    // (a set never shown costs nothing). SetIcon frees all sets first.
    int AddIcon(UINT hotIconId, UINT normalIconId = 0);
    void ShowIcon(int set);
    void SetStyle(const char* face, int height, BOOL bold, BOOL italic, BOOL underline, COLORREF normalText,
                  COLORREF hotText, COLORREF pressedText, COLORREF background, COLORREF border,
                  BOOL transparent, BOOL drawBorder, UINT alignStyle, BOOL handCursor);
    void SetFont(const char* face, int height, BOOL bold = FALSE, BOOL italic = FALSE,
                 BOOL underline = FALSE);
    // A background of -1 stands for the system's button face colour.
    void SetColors(COLORREF normalText, COLORREF hotText, COLORREF pressedText, COLORREF background,
                   COLORREF border);
    void SetTransparent(BOOL transparent);
    void SetDrawBorder(BOOL drawBorder);
    // Replaces the button's alignment styles (BS_LEFT, BS_RIGHT, BS_CENTER,
    // BS_TOP, BS_BOTTOM, BS_VCENTER; 0 centres both ways) and repaints.
    void SetAlign(UINT alignStyle);
    void SetHandCursor(BOOL hand);
    void SetTooltipText(const char* text, BOOL activate = TRUE);

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // A copy of the icon in grey (truncated luminance; black stays black) with
    // the icon's own mask; nullptr when it cannot be built. The caller frees it.
    static HICON CreateGrayIcon(HICON icon);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseEnter(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnReflectedCtlColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    struct IconSet {
        UINT hotIconId;
        UINT normalIconId;
        bool loaded;
        bool twoIcons;
        HICON hotIcon;
        HICON normalIcon;
        HICON grayIcon;
        BYTE iconWidth;
        BYTE iconHeight;
    };
    static IconSet LoadIconSet(UINT hotIconId, UINT normalIconId);
    void FreeIcons();
    void FreeCursor();
    void BuildFont();
    void BuildBrush();
    void Repaint();
    void ReplaceAlignment(UINT alignStyle);
    void PaintParentBackground(const RECT& clientRect);

    // Where icon and text sit, from the button's BS_ alignment styles; no
    // horizontal or vertical style means centred that way.
    struct Alignment {
        bool centreX = true;
        bool right = false;
        bool centreY = true;
        bool bottom = false;
    };
    static Alignment AlignmentOf(DWORD style);
    // Pressed, focused and disabled from the drawing state, and the look they make.
    void UpdateLook(UINT itemState);
    POINT IconPosition(const RECT& r, const Alignment& align) const;
    static void DrawBufferedIcon(HDC dc, const RECT& r, POINT position, HICON icon);
    RECT TextRect(const RECT& r, const Alignment& align) const;

    bool hover_;
    bool pressed_;
    bool focused_;
    bool disabled_;
    int look_;  // -1 pressed, 1 hot, 0 normal
    DWORD lastStyle_;
    bool needsBackground_;
    // The icons shown, out of iconSets_, which owns them.
    std::vector<IconSet> iconSets_;
    bool twoIcons_;
    HICON hotIcon_;
    HICON normalIcon_;
    HICON grayIcon_;
    int shownSet_;  // index in iconSets_ of the icons shown, -1 for none
    BYTE iconWidth_;
    BYTE iconHeight_;
    CString face_;
    int height_;
    bool bold_;
    bool italic_;
    bool underline_;
    CFont font_;
    COLORREF normalText_;
    COLORREF hotText_;
    COLORREF pressedText_;
    COLORREF background_;
    COLORREF border_;
    bool drawBorder_;
    bool transparent_;
    CBrush solidBrush_;
    HBRUSH brush_;  // solidBrush_ or the stock hollow brush
    CToolTipCtrl tooltip_;
    HCURSOR cursor_;
    bool ownsCursor_;  // the built-in hand is ours; the system's is shared
};
