#pragma once
#include <string>

// Keeps a file of the Windows folder (such as the Windows 9x rename list) as it
// was before the test, or removes it when there was none.
class WindowsFileGuard {
public:
    explicit WindowsFileGuard(const std::string& name);
    ~WindowsFileGuard();
    WindowsFileGuard(const WindowsFileGuard&) = delete;
    WindowsFileGuard& operator=(const WindowsFileGuard&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool existed_ = false;
};
