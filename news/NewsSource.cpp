/*
 * Loads a news item from the program folder into controls the caller owns. HasChanged takes the
 * item through the marker, then LoadPicture and LoadText fill the controls. When one of the paths
 * did not fit, usable_ is false and all three return false. The object owns the bitmap and
 * remembers the control showing it, so that FreePicture can detach the bitmap before deleting it.
 */
#include "NewsSource.h"
#include <cstdio>
#include <vector>
#include <CLinkLabel.h>
#include <PathJoin.h>

#ifndef HALDREX_ENGINE_VENDOR_ADDRESS
#error "HALDREX_ENGINE_VENDOR_ADDRESS, the default news link, is a build setting"
#endif

namespace {

// The platform's INI reading of news.txt.
class NewsFileReader : public NewsText::Reader {
public:
    // Keeps only the pointer, so the path must outlive the reader.
    explicit NewsFileReader(const char* path) : path_(path) {}
    int Number(const char* section, const char* key, int fallback) override
    {
        // GetPrivateProfileIntA returns an unsigned value; the cast gives back a negative number
        // written in the file.
        return static_cast<int>(GetPrivateProfileIntA(section, key, fallback, path_));
    }
    std::string Text(const char* section, const char* key, const char* fallback, int size) override
    {
        std::vector<char> text(static_cast<size_t>(size));
        GetPrivateProfileStringA(section, key, fallback, text.data(), static_cast<DWORD>(size), path_);
        return text.data();
    }

private:
    const char* path_;
};

}  // namespace

NewsSource::NewsSource(const char* programFolder)
    : usable_(false), newsPath_(), picturePath_(), markerPath_(), picture_(nullptr), pictureControl_(nullptr)
{
    usable_ = PathJoin::Join(programFolder, "news.txt", newsPath_) &&
              PathJoin::Join(programFolder, "news.bmp", picturePath_) &&
              PathJoin::Join(programFolder, "pellow.dat", markerPath_);
}

NewsSource::~NewsSource() { FreePicture(); }

void NewsSource::ReadMarker()
{
    if (usable_) marker_.Read(markerPath_);
}

bool NewsSource::HasChanged() { return usable_ && marker_.TakeIfChanged(newsPath_, markerPath_); }

void NewsSource::FreePicture()
{
    if (!picture_) return;
    // The control must not keep showing a bitmap that is gone.
    if (pictureControl_ && IsWindow(pictureControl_)) {
        // Sent only while the window still exists; when the dialog object is destroyed after its
        // modal run, it no longer does.
        SendMessageA(pictureControl_, STM_SETIMAGE, IMAGE_BITMAP, 0);
    }
    DeleteObject(picture_);
    picture_ = nullptr;
    pictureControl_ = nullptr;
}

bool NewsSource::LoadPicture(CWnd& pictureControl)
{
    // The old picture goes first, so a failed load leaves no picture held.
    FreePicture();
    if (!usable_ || !pictureControl.m_hWnd) return false;
    picture_ = static_cast<HBITMAP>(
        LoadImageA(nullptr, picturePath_, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!picture_) return false;
    pictureControl_ = pictureControl.m_hWnd;
    pictureControl.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));

    RECT rect;
    pictureControl.GetWindowRect(&rect);
    if (HWND dialog = pictureControl.GetParentHandle()) {
        // A child window is placed in its parent's client coordinates, while GetWindowRect gives
        // screen ones; the 2 converts both corners of the rectangle. The top left corner stays
        // where it was and only the size is set.
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    }
    pictureControl.SetWindowPos(nullptr, rect.left, rect.top, kPictureWidth, kPictureHeight,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool NewsSource::LoadText(CLinkLabel& header, CLinkLabel& body, CLinkLabel& link)
{
    if (!usable_) return false;
    // A news file the user may not write, read-only for example, is not shown.
    // The attribute is tested as well: where the file system lets this user
    // write anyway (Wine run by root), the file still counts as read-only.
    const DWORD attributes = GetFileAttributesA(newsPath_);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    // Opening with "r+" tests write access without creating or truncating the file; it is closed
    // again before the INI functions read it.
    std::FILE* file = std::fopen(newsPath_, "r+");
    if (!file) return false;
    std::fclose(file);

    NewsFileReader reader(newsPath_);
    const NewsText::Item item = NewsText::Read(reader, HALDREX_ENGINE_VENDOR_ADDRESS);
    ShowLabel(item.header, header);
    ShowLabel(item.body, body);
    link.SetHandCursor(TRUE);
    ShowLabel(item.link, link);
    link.SetURL(item.url.c_str());
    return true;
}

void NewsSource::ShowLabel(const NewsText::Label& text, CLinkLabel& label)
{
    label.SetFont(nullptr, 0, text.bold, FALSE, text.underline);
    label.SetColor(static_cast<COLORREF>(text.color));
    label.SetWindowText(text.text.c_str());
}
