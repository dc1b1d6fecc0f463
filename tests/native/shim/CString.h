#pragma once
// The framework's string, as far as the text adapters use it, for the native build.
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text) : text_(text) {}
    CString(const char* text, int length) : text_(text, static_cast<size_t>(length)) {}
    int GetLength() const { return static_cast<int>(text_.size()); }
    const char* c_str() const { return text_.c_str(); }

private:
    std::string text_;
};
