// Which link targets are opened, and as what address.
#include <gtest/gtest.h>
#include "CLinkLabel.h"

TEST(LinkAddress, WebAddressesAreOpenedAnythingElseIsNot)
{
    struct Case {
        const char* target;
        const char* address;  // nullptr: not opened
    };
    const Case cases[] = {
        {"http://www.example.com/haldrex", "http://www.example.com/haldrex"},
        {"HTTPS://example.com/a?b=c#d", "HTTPS://example.com/a?b=c#d"},
        {"http://example.com:8080", "http://example.com:8080"},
        {"www.example.com", "http://www.example.com"},
        {"example.org/news/today.html", "http://example.org/news/today.html"},
        {"localhost:80/x", "http://localhost:80/x"},
        // Programs, files and other schemes.
        {"C:\\Windows\\notepad.exe", nullptr},
        {"c:/autoexec.bat", nullptr},
        {"\\\\server\\share\\file", nullptr},
        {"//server/share", nullptr},
        {"file:///C:/boot.ini", nullptr},
        {"ftp://example.net/file.txt", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"javascript:alert(1)", nullptr},
        {"user@example.com", nullptr},
        {"../secret.txt", nullptr},
        {"http://", nullptr},
        {"http:///etc/passwd", nullptr},
        {"", nullptr},
        // What could reach the browser's command line as extra arguments.
        {"example.com/\" -silent", nullptr},
        {"http://example.com/a b", nullptr},
        {"http://example.com/\tx", nullptr},
    };
    for (const Case& test : cases) {
        // Set afresh for each case, so a refused target can be seen to leave the caller's string
        // alone as well as return FALSE.
        CString address = "unchanged";
        const BOOL opened = CLinkLabel::MakeWebAddress(test.target, &address);
        if (test.address) {
            EXPECT_TRUE(opened) << test.target;
            EXPECT_STREQ(test.address, address) << test.target;
        } else {
            EXPECT_FALSE(opened) << test.target;
            EXPECT_STREQ("unchanged", address) << test.target;
        }
    }
    // A null target must be refused without writing through the output pointer, which is null here
    // too.
    EXPECT_FALSE(CLinkLabel::MakeWebAddress(nullptr, nullptr));
}
