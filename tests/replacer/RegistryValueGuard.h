#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Remembers one registry value (or that it is missing) and puts it back at the
// end of the test, so tests may change the prefix's machine settings.
class RegistryValueGuard {
public:
    RegistryValueGuard(HKEY root, const std::string& subKey, const std::string& valueName);
    ~RegistryValueGuard();
    RegistryValueGuard(const RegistryValueGuard&) = delete;
    RegistryValueGuard& operator=(const RegistryValueGuard&) = delete;

    // The value now: false when it is missing.
    bool Read(DWORD* type, std::vector<BYTE>* bytes) const;
    // A string value's text now, empty when it is missing.
    std::string ReadString() const;
    // The strings of a REG_MULTI_SZ value now.
    std::vector<std::string> ReadMultiString() const;
    bool WriteString(const std::string& text) const;
    void Delete() const;

private:
    HKEY root_;
    std::string subKey_;
    std::string valueName_;
    bool keyExisted_ = false;
    bool existed_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> bytes_;
};
