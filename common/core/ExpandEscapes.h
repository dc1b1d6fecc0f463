#pragma once
// Turns the two-character sequences backslash-r, backslash-n and backslash-t of
// a text read from a settings file into carriage return, line feed and tab.
// A backslash followed by anything else stays, and there is no escape for the
// backslash itself. The std::string form is plain C++ without windows.h.
#include <string>

class CString;

// Tells whether a byte starts a double-byte character of the code page in use.
using LeadBytePredicate = bool (*)(unsigned char byte);

// isLeadByte may be null for a single-byte code page.
void ExpandEscapes(std::string& text, LeadBytePredicate isLeadByte);

// Same, in place, for the programs: uses the system's ANSI code page.
void ExpandEscapes(CString& text);
