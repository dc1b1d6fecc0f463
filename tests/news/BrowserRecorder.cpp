/*
 * Swaps Wine's "Browsers" setting for the test's script and puts back on destruction what the
 * constructor read, or deletes the value if it read none. In between, the script logs the
 * addresses it is asked to open, and Opened() reads that log whole. The key stays open from
 * constructor to destructor.
 */
#include "BrowserRecorder.h"
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

const char kKey[] = "Software\\Wine\\WineBrowser";

// The test's own arguments, GoogleTest's flags left out.
std::string Argument(int index)
{
    // With arguments "--x run.sh log", Argument(1) is "run.sh" and Argument(2) is "log"; too few
    // arguments give an empty string.
    for (int i = 1; i < __argc; ++i) {
        if (std::strncmp(__argv[i], "--", 2) == 0) continue;
        if (--index == 0) return __argv[i];
    }
    return "";
}

// The Unix path as seen through the drive that maps the root.
std::string WindowsPath(std::string path)
{
    for (char& c : path) c = c == '/' ? '\\' : c;
    return "Z:" + path;
}

}  // namespace

BrowserRecorder::BrowserRecorder() : log_(WindowsPath(Argument(2)))
{
    const std::string script = Argument(1);
    // A log left by an earlier run would otherwise show up in Opened().
    DeleteFileA(log_.c_str());
    RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
    DWORD size = sizeof(previous_);
    DWORD type = 0;
    hadPrevious_ = RegQueryValueExA(key_, "Browsers", nullptr, &type, reinterpret_cast<BYTE*>(previous_), &size) ==
                   ERROR_SUCCESS;
    RegSetValueExA(key_, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(script.c_str()),
                   static_cast<DWORD>(script.size() + 1));
}

BrowserRecorder::~BrowserRecorder()
{
    if (hadPrevious_) {
        RegSetValueExA(key_, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_),
                       static_cast<DWORD>(std::strlen(previous_) + 1));
    } else {
        RegDeleteValueA(key_, "Browsers");
    }
    RegCloseKey(key_);
    DeleteFileA(log_.c_str());
}

std::string BrowserRecorder::Opened() const
{
    std::ifstream file(log_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
