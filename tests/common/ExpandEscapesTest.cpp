// Backslash escapes in texts from settings files.
#include "ExpandEscapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lead bytes of the Japanese double-byte code page (932).
bool IsShiftJisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

struct EscapeCase {
    const char* text;
    const char* expected;
};

TEST(ExpandEscapesTest, ReplacesTheThreeEscapesAndNothingElse)
{
    const EscapeCase cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"First.\\nSecond.", "First.\nSecond."},
        {"\\r\\n\\t", "\r\n\t"},
        {"C:\\new\\tab\\rest", "C:\new\tab\rest"},   // a folder path is not spared
        {"\\\\n", "\\\n"},                           // no escape for the backslash itself
        {"\\\\nn", "\\\nn"},
        {"\\\\\\n", "\\\\\n"},
        {"\\x \\N \\T \\\\", "\\x \\N \\T \\\\"},   // other letters and upper case stay
        {"end\\", "end\\"},
        {"\\n\\n", "\n\n"},
        {"\\rn", "\rn"},                             // the r pass leaves no new "\n"
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        ExpandEscapes(text, nullptr);
        EXPECT_EQ(c.expected, text);
    }
}

TEST(ExpandEscapesTest, BackslashAsTrailByteStartsNoSequence)
{
    // 0x95 0x5C is one double-byte character whose second byte is a backslash.
    const EscapeCase cases[] = {
        {"\x95\\n", "\x95\\n"},
        {"\x95\\\\n", "\x95\\\n"},
        {"a\x95\\tb\\t", "a\x95\\tb\t"},
        {"\x95", "\x95"},                            // lead byte at the very end
        {"\\n\x95\\n\\n", "\n\x95\\n\n"},
        {"\x95\\r\\r", "\x95\\r\r"},                 // the carriage return pass too
        {"\x95\\t\x95\\n", "\x95\\t\x95\\n"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        ExpandEscapes(text, IsShiftJisLeadByte);
        EXPECT_EQ(c.expected, text);
    }
    // Without a double-byte code page the same bytes are two characters.
    std::string text = "\x95\\n";
    ExpandEscapes(text, nullptr);
    EXPECT_EQ("\x95\n", text);
}

} // namespace
