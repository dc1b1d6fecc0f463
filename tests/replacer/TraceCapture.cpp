/*
 * Points standard output at a fresh temporary file and sets the trace level to 1 until the
 * destructor puts back the saved handle and level, while Text and HasLine read the file anew by
 * its path on each call and so see what has reached it by then.
 */
#include "TraceCapture.h"
#include <fstream>
#include <sstream>
#include "TraceLog.h"

TraceCapture::TraceCapture()
{
    char folder[MAX_PATH] = "";
    char file[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "trc", 0, file);
    path_ = file;
    // Programs started meanwhile may hold the file on; it goes when they end.
    file_ = CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    previousOutput_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, file_);
    previousLevel_ = TraceLog::GetLevel();
    TraceLog::SetLevel(1);
}

TraceCapture::~TraceCapture()
{
    TraceLog::SetLevel(previousLevel_);
    // Put back before the close, so standard output is not left on a closed handle.
    SetStdHandle(STD_OUTPUT_HANDLE, previousOutput_);
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
    DeleteFileA(path_.c_str());
}

std::string TraceCapture::Text() const
{
    std::ifstream stream(path_, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

bool TraceCapture::HasLine(const std::string& line) const
{
    std::istringstream lines(Text());
    std::string each;
    while (std::getline(lines, each)) {
        // getline cuts at the line feed only, so a CRLF line still ends in a carriage return.
        if (!each.empty() && each.back() == '\r')
            each.pop_back();
        if (each == line)
            return true;
    }
    return false;
}
