#pragma once
#include <windows.h>

// "EnableNews" in section "Settings" of the console's tolvane.ini, which the
// popup shares with the console: each read and write goes to the file at that
// moment and holds nothing open.
class EnableNewsSetting {
public:
    explicit EnableNewsSetting(const char* programFolder);

    // 1 news wanted (also when the file or the key is missing), 0 not wanted.
    int ReadEnableNews() const;
    // Writes "0" when the never-show value is set, else "1"; failures are not reported.
    void WriteEnableNews(int neverShow) const;

private:
    char path_[MAX_PATH];
    bool usable_;
};
