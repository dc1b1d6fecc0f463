#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <ScratchFolder.h>

// A scratch program folder with the real pellow.exe and its library, and the
// files the popup reads: the news item, the console's tolvane.ini, pellow.ini.
class NewsInstall {
public:
    // Picture colours of WritePicture: a frame around a filled inside.
    static constexpr COLORREF kPictureFill = RGB(0, 128, 255);
    static constexpr COLORREF kPictureFrame = RGB(255, 160, 0);

    NewsInstall();
    NewsInstall(const NewsInstall&) = delete;
    NewsInstall& operator=(const NewsInstall&) = delete;

    std::string Program() const { return folder.File("pellow.exe"); }

    // news.txt with the given content and modification time (seconds since 1970).
    void WriteNews(const std::string& content, int32_t time) const;
    void SetNewsTime(int32_t time) const;
    // news.bmp: a 24-bit picture with a one-pixel frame.
    void WritePicture(int width = 128, int height = 164) const;
    // pellow.ini with the window title the popup uses and looks for.
    void WriteTitle(const std::string& title) const;
    void WriteEnableNews(const char* value) const;
    // "EnableNews" of tolvane.ini as it is in the file; "missing" when it is not there.
    std::string EnableNews() const;
    // The 4 bytes of pellow.dat; empty when there is none.
    std::string Marker() const { return folder.Read("pellow.dat"); }
    bool HasMarker() const;
    std::string File(const std::string& name) const { return folder.File(name); }

    // The little-endian bytes a marker holds for a time.
    static std::string MarkerBytes(int32_t time);

    ScratchFolder folder{"pellow"};
};
