/*
 * Prints progress lines and saves the primary screen as an uncompressed 24-bit bitmap file.
 * Screenshot first looks for a target folder and returns without one; otherwise it copies the
 * screen into a memory bitmap, reads the pixels back, writes them behind two headers and logs the
 * name through Step. No state is kept between calls.
 */
#include "RoadRecord.h"
#include <windows.h>
#include <cstdio>
#include <fstream>
#include <vector>

namespace RoadRecord {

void Step(const std::string& line)
{
    std::printf("ROAD: %s\n", line.c_str());
    // Redirected output is buffered, so without the flush a line could show late.
    std::fflush(stdout);
}

void Screenshot(const std::string& name)
{
    char folder[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA("HALDREX_ROAD_SHOTS", folder, sizeof(folder));
    // Zero means unset or empty; a value too long for the buffer returns the size it needs.
    if (length == 0 || length >= sizeof(folder))
        return;
    // Give the windows a moment to paint what they just became.
    Sleep(1000);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GetDIBits needs the bitmap deselected from any device context.
    SelectObject(memory, previous);

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Bitmap rows are padded to four bytes: a width of 1366 gives 4098, rounded up to 4100.
    const DWORD stride = (DWORD(width) * 3 + 3) & ~3u;
    std::vector<char> pixels(size_t(stride) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + DWORD(pixels.size());
    std::ofstream out(std::string(folder) + "\\" + name + ".bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(pixels.data(), std::streamsize(pixels.size()));
    Step("screenshot " + name);
}

}  // namespace RoadRecord
