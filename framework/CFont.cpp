/*
 * Creates fonts from a LOGFONTA, either the caller's or one filled from a few arguments, and
 * leaves the handle to Attach.
 */
#include "CFont.h"

BOOL CFont::CreateFontIndirect(const LOGFONTA& font) { return Attach(::CreateFontIndirectA(&font)); }

BOOL CFont::CreateSwissFont(const char* face, int height, int weight, BOOL italic, BOOL underline)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // Cuts a long face name to 31 characters and ends it with a zero.
    lstrcpynA(font.lfFaceName, face ? face : "", LF_FACESIZE);
    return CreateFontIndirect(font);
}
