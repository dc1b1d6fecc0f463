// The text of the console's auto-start value, written and read back, on texts alone.
#include <gtest/gtest.h>
#include <string>
#include "AutoStartCommand.h"

namespace {

TEST(AutoStartCommand, PathWithABlankIsWrittenQuotedAndReadBackInBothForms)
{
    struct Case {
        const char* path;
        const char* text;  // what is written for the path
    };
    const Case cases[] = {
        // A volume without short names keeps the blanks.
        {"C:\\Program Files\\Haldrex\\tolvane.exe", "\"C:\\Program Files\\Haldrex\\tolvane.exe\""},
        {"C:\\Haldrex Suite\\TOLVANE.EXE", "\"C:\\Haldrex Suite\\TOLVANE.EXE\""},
        // The usual short path has no blank and stays as it is.
        {"C:\\PROGRA~1\\HALDREX\\TOLVANE.EXE", "C:\\PROGRA~1\\HALDREX\\TOLVANE.EXE"},
        {"C:\\PROG~FBU\\HALD~1\\TOLVANE.EXE", "C:\\PROG~FBU\\HALD~1\\TOLVANE.EXE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, AutoStartCommand::Text(c.path)) << c.path;
        EXPECT_EQ(c.path, AutoStartCommand::Program(c.text)) << c.text;
        // Text already quoted is never quoted twice.
        EXPECT_EQ(c.text, AutoStartCommand::Text(c.text)) << c.text;
    }
}

TEST(AutoStartCommand, ReadersTakeBothForms)
{
    struct Case {
        const char* value;
        const char* program;
    };
    const Case cases[] = {
        {"\"C:\\Program Files\\Haldrex\\tolvane.exe\"", "C:\\Program Files\\Haldrex\\tolvane.exe"},
        {"C:\\Program Files\\Haldrex\\tolvane.exe", "C:\\Program Files\\Haldrex\\tolvane.exe"},
        {"C:\\PROGRA~1\\HALDREX\\TOLVANE.EXE", "C:\\PROGRA~1\\HALDREX\\TOLVANE.EXE"},
        {"\"C:\\Program Files\\Haldrex\\tolvane.exe\" /min", "C:\\Program Files\\Haldrex\\tolvane.exe"},
        {"\"C:\\unclosed\\tolvane.exe", "C:\\unclosed\\tolvane.exe"},
        {"", ""},
        // A quoted program followed by quoted arguments: the program ends at its own quote.
        {"\"C:\\Program Files\\Haldrex\\tolvane.exe\" \"/trace:2\" \"a b\"", "C:\\Program Files\\Haldrex\\tolvane.exe"},
        {"\"C:\\Haldrex\\tolvane.exe\"\"/min\"", "C:\\Haldrex\\tolvane.exe"},
        {"\"C:\\Haldrex\\tolvane.exe\" /x \"y z\"", "C:\\Haldrex\\tolvane.exe"},
        {"\"\"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.program, AutoStartCommand::Program(c.value)) << c.value;
}

// A value is quoted when it starts with a quote, whatever follows its closing
// one; such a value is written as it is, arguments and their quotes included.
TEST(AutoStartCommand, ValueQuotedAtItsStartIsNeverQuotedAgain)
{
    struct Case {
        const char* value;
        bool quoted;
    };
    const Case cases[] = {
        {"\"C:\\Program Files\\Haldrex\\tolvane.exe\" /min", true},
        {"\"C:\\Program Files\\Haldrex\\tolvane.exe\" \"/trace:2\" \"a b\"", true},
        {"\"C:\\unclosed\\tolvane.exe", true},
        {"\"", true},
        {"C:\\PROGRA~1\\HALDREX\\TOLVANE.EXE \"/x y\"", false},
        {"C:\\PROGRA~1\\HALDREX\\TOLVANE.EXE", false},
        {" \"C:\\Haldrex\\tolvane.exe\"", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.quoted, AutoStartCommand::IsQuoted(c.value)) << c.value;
        if (c.quoted) {
            EXPECT_EQ(c.value, AutoStartCommand::Text(c.value)) << c.value;
        }
    }
}

}  // namespace
