#pragma once
#include "CBrush.h"
#include "CDialog.h"
#include "CDibImage.h"
#include "CFont.h"

// The base of the suite's dialogs: the system caption and frame are replaced by
// a flat look drawn in the client area (fill, one-pixel border, optional
// rounded shape, red caption bar with bold text, optional background picture),
// statics and edits take the dialog's colours, and a click on the background
// drags the window. The skinned controls ask for what lies under them with a
// BackgroundRequest, which PaintBackground answers, so they look transparent.
class CSkinnedDialog : public CDialog {
public:
    enum PictureMode { Tiled = 0, Stretched = 1, Centred = 2, NaturalSize = 3 };
    static const int kCaptionHeight = 20;

    explicit CSkinnedDialog(UINT templateId, CWnd* parent = nullptr);
    ~CSkinnedDialog() override;

    void SetColors(COLORREF background, COLORREF border, COLORREF text, COLORREF captionBar,
                   COLORREF captionText);
    void SetCaption(const char* text);
    void SetCornerRadius(int radius);
    BOOL SetBackgroundBitmap(UINT bitmapId, int mode);
    // Paints the background, caption and picture into this rectangle (screen
    // coordinates) of the dialog.
    void PaintBackground(const RECT& screenRect);

    BOOL OnInitDialog() override;

protected:
    // The background picture, for a dialog that makes its own at run time
    // (CDibImage::CreateFromBitmap); the dialog paints whatever it holds.
    CDibImage& BackgroundPicture() { return picture_; }

    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    // A control asks for what lies under it (BackgroundRequest).
    LRESULT OnBackgroundRequest(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    void DrawBackground(HDC dc);
    void DrawPicture(HDC dc, const RECT& client);
    void ApplyShape();
    void CreateBackgroundBrush();
    void RepaintAll();
    // A picture that once loaded may be gone after a failed reload: only what
    // is held now decides between the picture and the background colour.
    bool ShowsPicture() const { return picture_.HoldsImage() != FALSE; }

    COLORREF background_;
    COLORREF border_;
    COLORREF text_;
    COLORREF captionBar_;
    COLORREF captionText_;
    bool captionShown_;
    CString caption_;
    int radius_;
    int pictureMode_;
    CDibImage picture_;
    CFont captionFont_;
    CBrush backgroundBrush_;
    HBRUSH hollowBrush_;  // stock object, never deleted
};
