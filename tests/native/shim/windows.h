#pragma once
// The little of <windows.h> that the programs' text adapters use, for the
// native build. The lead-byte test answers as the code page that a test
// chooses, so a double-byte code page can be tried on any machine.
typedef int BOOL;
#define FALSE 0
#define TRUE 1

namespace NativeShim {
// The code page's lead bytes; null for a single-byte code page.
extern bool (*leadByte)(unsigned char byte);
}  // namespace NativeShim

inline BOOL IsDBCSLeadByte(unsigned char byte)
{
    return NativeShim::leadByte && NativeShim::leadByte(byte) ? TRUE : FALSE;
}
