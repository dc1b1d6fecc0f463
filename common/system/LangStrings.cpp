/*
 * Fetches a text from the profile or else the string resource, and formats it only once its
 * conversions match the argument kinds.
 */
#include "LangStrings.h"

#include <cstdarg>

#include "CWinApp.h"
#include "ExpandEscapes.h"
#include "ProfileFile.h"

namespace {

const char kSection[] = "LangSupport";

CString ResourceText(UINT stringId)
{
    CString text;
    if (!text.LoadString(stringId, CWinApp::GetResourceHandle())) text.Empty();
    return text;
}

} // namespace

CString LangStrings::LoadText(const ProfileFile* profile, const char* key, UINT stringId)
{
    if (profile && key) {
        char value[1024] = "";
        // Only a result of 1 counts; anything else falls through to the resource.
        if (ProfileFile::GetValue(profile, kSection, key, value, sizeof value, "%s", true) == 1) {
            CString text(value);
            ExpandEscapes(text);
            return text;
        }
    }
    return ResourceText(stringId);
}

CString LangStrings::FormatChecked(const ProfileFile* profile, const char* key, UINT stringId,
                                   const FormatCheck::Arg* kinds, size_t count, ...)
{
    CString format = LoadText(profile, key, stringId);
    // Variable arguments carry no types, so a mismatched format would misread them; hence the
    // check comes before va_start.
    if (!FormatCheck::Matches(format, kinds, count)) {
        format = ResourceText(stringId);
        if (!FormatCheck::Matches(format, kinds, count)) return format;
    }
    CString text;
    va_list args;
    va_start(args, count);
    text.FormatV(format, args);
    va_end(args);
    return text;
}
