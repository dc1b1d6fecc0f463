#pragma once
#include "CGdiObject.h"

class FW_API CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTA& font);
    // A font of the ANSI character set and the Swiss family, as the skinned
    // controls use.
    BOOL CreateSwissFont(const char* face, int height, int weight, BOOL italic, BOOL underline);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
