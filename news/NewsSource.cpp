#include "NewsSource.h"
#include <cstdio>
#include <vector>
#include <CLinkLabel.h>
#include <PathJoin.h>

#ifndef HALDREX_ENGINE_VENDOR_ADDRESS
#error "HALDREX_ENGINE_VENDOR_ADDRESS, the default news link, is a build setting"
#endif

const char NewsSource::kDefaultText[] = "Haldrex Virus Information";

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
        SendMessageA(pictureControl_, STM_SETIMAGE, IMAGE_BITMAP, 0);
    }
    DeleteObject(picture_);
    picture_ = nullptr;
    pictureControl_ = nullptr;
}

bool NewsSource::LoadPicture(CWnd& pictureControl)
{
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
    std::FILE* file = std::fopen(newsPath_, "r+");
    if (!file) return false;
    std::fclose(file);

    LoadSection("Header", header);
    LoadSection("Body", body);
    link.SetHandCursor(TRUE);
    LoadSection("Link", link);
    std::vector<char> url(kTextSize);
    GetPrivateProfileStringA("Link", "URL", HALDREX_ENGINE_VENDOR_ADDRESS, url.data(), kTextSize, newsPath_);
    link.SetURL(url.data());
    return true;
}

void NewsSource::LoadSection(const char* section, CLinkLabel& label) const
{
    const BOOL bold = GetPrivateProfileIntA(section, "Bold", 0, newsPath_) != 0;
    // Only the lowest byte counts: 256 draws no underline.
    const BOOL underline = (GetPrivateProfileIntA(section, "Underlined", 0, newsPath_) & 0xFF) != 0;
    label.SetFont(nullptr, 0, bold, FALSE, underline);
    label.SetColor(static_cast<COLORREF>(GetPrivateProfileIntA(section, "Color", 0, newsPath_)));
    std::vector<char> text(kTextSize);
    GetPrivateProfileStringA(section, "Text", kDefaultText, text.data(), kTextSize, newsPath_);
    label.SetWindowText(text.data());
}
