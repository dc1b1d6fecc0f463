// The programs' form of ExpandEscapes, on the framework's string with the
// system's ANSI code page.
#include "ExpandEscapes.h"

#include <windows.h>

#include "CString.h"

namespace {

bool IsSystemLeadByte(unsigned char byte)
{
    return IsDBCSLeadByte(byte) != FALSE;
}

} // namespace

void ExpandEscapes(CString& text)
{
    std::string work(text.c_str(), text.GetLength());
    ExpandEscapes(work, IsSystemLeadByte);
    text = CString(work.c_str(), static_cast<int>(work.size()));
}
