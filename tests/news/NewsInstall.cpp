/*
 * Builds the popup's program folder on disk and reads back what the popup leaves in it. The
 * constructor copies the program and its library; tests then write the news, picture and settings,
 * also while the popup runs. The state lives in the folder's files, so the writing methods can be
 * const.
 */
#include "NewsInstall.h"
#include <vector>

namespace {

// The offset is the seconds from 1601 to 1970. It is added in 64 bits, so times before 1970 work
// too: -1 becomes 11644473599 seconds.
FILETIME FromUnixTime(int32_t time)
{
    // 100-nanosecond steps since 1601.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(static_cast<LONGLONG>(time) + 11644473600LL)) * 10000000ULL;
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(ticks);
    result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return result;
}

void PutLittleEndian(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

NewsInstall::NewsInstall()
{
    folder.CopyFromBuild("pellow.exe");
    folder.CopyFromBuild("framework.dll");
}

void NewsInstall::WriteNews(const std::string& content, int32_t time) const
{
    // A news file marked read-only would refuse the new content.
    SetFileAttributesA(File("news.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    folder.Write("news.txt", content);
    // Must follow the write, which stamps the file with the current time.
    SetNewsTime(time);
}

void NewsInstall::SetNewsTime(int32_t time) const
{
    HANDLE file = CreateFileA(File("news.txt").c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const FILETIME when = FromUnixTime(time);
    SetFileTime(file, nullptr, nullptr, &when);
    CloseHandle(file);
}

void NewsInstall::WritePicture(int width, int height) const
{
    // BMP rows fill whole 4-byte units: a width of 5 needs 15 bytes and takes 16.
    const int rowSize = (width * 3 + 3) & ~3;
    std::string bmp = "BM";
    // The pixels follow 54 header bytes, so the default 128 by 164 picture makes 54 + 384 * 164 =
    // 63030 bytes.
    PutLittleEndian(bmp, 54 + rowSize * height, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 54, 4);
    PutLittleEndian(bmp, 40, 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(width), 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(height), 4);
    PutLittleEndian(bmp, 1, 2);
    PutLittleEndian(bmp, 24, 2);
    for (int i = 0; i < 6; ++i) PutLittleEndian(bmp, 0, 4);
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        std::string row;
        for (int x = 0; x < width; ++x) {
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const COLORREF color = frame ? kPictureFrame : kPictureFill;
            // A 24-bit BMP stores blue first, then green and red.
            row += static_cast<char>(GetBValue(color));
            row += static_cast<char>(GetGValue(color));
            row += static_cast<char>(GetRValue(color));
        }
        row.resize(rowSize, '\0');
        bmp += row;
    }
    folder.Write("news.bmp", bmp);
}

void NewsInstall::WriteTitle(const std::string& title) const
{
    folder.Write("pellow.ini", "[LangSupport]\r\nIDS_TITLE = \"" + title + "\"\r\n");
}

void NewsInstall::WriteEnableNews(const char* value) const
{
    // A null value removes the key.
    WritePrivateProfileStringA("Settings", "EnableNews", value, File("tolvane.ini").c_str());
}

std::string NewsInstall::EnableNews() const
{
    char value[64] = "";
    GetPrivateProfileStringA("Settings", "EnableNews", "missing", value, sizeof value, File("tolvane.ini").c_str());
    return value;
}

bool NewsInstall::HasMarker() const
{
    return GetFileAttributesA(File("pellow.dat").c_str()) != INVALID_FILE_ATTRIBUTES;
}

// 1600000000 is 0x5F5E1000 and gives the bytes 00 10 5E 5F.
std::string NewsInstall::MarkerBytes(int32_t time)
{
    std::string bytes;
    PutLittleEndian(bytes, static_cast<uint32_t>(time), 4);
    return bytes;
}
