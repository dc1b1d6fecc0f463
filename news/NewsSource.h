#pragma once
#include <windows.h>
#include <CString.h>
#include "NewsMarker.h"
#include "NewsText.h"

class CLinkLabel;
class CWnd;

// One news item in the program folder: news.txt (texts, in INI form),
// news.bmp (the picture) and the marker pellow.dat that tells whether
// news.txt was already taken. Knows no timers or windows beyond the controls
// it is handed.
class NewsSource {
public:
    // The picture area of the popup, in pixels.
    static const int kPictureWidth = 128;
    static const int kPictureHeight = 164;

    explicit NewsSource(const char* programFolder);
    ~NewsSource();
    NewsSource(const NewsSource&) = delete;
    NewsSource& operator=(const NewsSource&) = delete;

    void ReadMarker();
    // True when news.txt exists and its modification time differs from the
    // remembered one; the time is then remembered and written to the marker.
    bool HasChanged();
    // Loads news.bmp into the picture control and sizes the control to the picture area.
    bool LoadPicture(CWnd& pictureControl);
    // Puts the texts of news.txt into the labels; false, changing nothing, when
    // news.txt cannot be opened for reading and writing.
    bool LoadText(CLinkLabel& header, CLinkLabel& body, CLinkLabel& link);
    void FreePicture();

    bool HoldsPicture() const { return picture_ != nullptr; }

private:
    static void ShowLabel(const NewsText::Label& text, CLinkLabel& label);

    bool usable_;  // the folder's paths fit
    char newsPath_[MAX_PATH];
    char picturePath_[MAX_PATH];
    char markerPath_[MAX_PATH];
    NewsMarker marker_;
    HBITMAP picture_;
    HWND pictureControl_;  // the control that shows picture_
};
