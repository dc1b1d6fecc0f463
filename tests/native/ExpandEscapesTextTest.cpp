// The programs' form of the escape expansion, on the framework's string with
// the system's code page (a stand-in here that the test sets).
#include "ExpandEscapes.h"

#include <gtest/gtest.h>

#include <string>

#include "CString.h"
#include "windows.h"

bool (*NativeShim::leadByte)(unsigned char byte) = nullptr;

namespace {

// Lead bytes of the Japanese double-byte code page (932).
bool IsShiftJisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

std::string Expanded(const char* text)
{
    CString string(text);
    ExpandEscapes(string);
    return std::string(string.c_str(), static_cast<size_t>(string.GetLength()));
}

TEST(ExpandEscapesTextTest, ExpandsInPlaceWithTheSystemsCodePage)
{
    NativeShim::leadByte = nullptr;
    EXPECT_EQ("One.\nTwo.\tr\r", Expanded("One.\\nTwo.\\tr\\r"));
    EXPECT_EQ("\x95\n", Expanded("\x95\\n"));   // two single-byte characters
    EXPECT_EQ("", Expanded(""));

    // On a double-byte code page a backslash that ends a character starts no escape.
    NativeShim::leadByte = IsShiftJisLeadByte;
    EXPECT_EQ("\x95\\n", Expanded("\x95\\n"));
    EXPECT_EQ("a\n\x95\\nb\t", Expanded("a\\n\x95\\nb\\t"));
    EXPECT_EQ("\r\x95\\r", Expanded("\\r\x95\\r"));
    NativeShim::leadByte = nullptr;
}

}  // namespace
