#pragma once
#include "HoverTracker.h"
#include "CFont.h"
#include "CStatic.h"

// The static text of the suite's dialogs: drawn in its own font and colour on
// the dialog's background (always transparent), and optionally a link that
// opens a web address with the shell when clicked, with hover and visited
// colours and a hand cursor.
class CLinkLabel : public CStatic {
public:
    // Sent by the label to itself when the mouse enters it.
    static const UINT kMouseEnterMessage = HoverTracker::kMouseEnterMessage;

    CLinkLabel();
    ~CLinkLabel() override;

    void SetFont(const char* face, int height, BOOL bold = FALSE, BOOL italic = FALSE, BOOL underline = FALSE);
    void SetColors(COLORREF normal, COLORREF hover, COLORREF visited);
    void SetColor(COLORREF color) { SetColors(color, color, color); }
    void SetURL(const char* target);
    void SetHandCursor(BOOL hand);

    BOOL IsVisited() const { return visited_; }

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The address to open for a link target: "http://" and "https://"
    // addresses as they are, a bare host name with an optional path with
    // "http://" in front. FALSE for anything else (files, programs, other
    // schemes), which is never handed to the shell.
    static BOOL MakeWebAddress(const char* target, CString* address);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseEnter(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    void BuildFont();
    void AnalyseStyle();
    void Repaint();

    char face_[MAX_PATH];
    int height_;
    bool bold_;
    bool italic_;
    bool underline_;
    CFont font_;
    COLORREF normalColor_;
    COLORREF hoverColor_;
    COLORREF visitedColor_;
    CString target_;
    bool visited_;
    bool hover_;
    bool needsBackground_;
    UINT align_;  // DrawText flags
    bool systemPaints_;
    HCURSOR cursor_;  // the system's hand, shared: never destroyed
};
