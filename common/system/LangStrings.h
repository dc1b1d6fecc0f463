#pragma once
// User-interface texts: the "IDS_" key from the "LangSupport" section of the
// program's settings file, else the program's own string resource, else empty.
#include <windows.h>

#include <array>
#include <cstddef>
#include <type_traits>

#include "CString.h"
#include "FormatCheck.h"

class ProfileFile;

class LangStrings {
public:
    // The profile may be null. Escapes (\r, \n, \t) are expanded in texts from
    // the profile only.
    static CString LoadText(const ProfileFile* profile, const char* key, UINT stringId);

    // LoadText, then printf-style formatting with args. The kinds of the
    // arguments are known here, so a text from the profile whose conversions do
    // not match them (a slip in a translation) is never used as a format: the
    // string resource's text is formatted instead, and when that does not
    // match either it is returned as it stands.
    template <class... Args>
    static CString FormatText(const ProfileFile* profile, const char* key, UINT stringId,
                              Args... args)
    {
        static const std::array<FormatCheck::Arg, sizeof...(Args)> kinds = {{KindOf<Args>()...}};
        return FormatChecked(profile, key, stringId, kinds.data(), kinds.size(), Pass(args)...);
    }

private:
    // The arguments follow count and have the kinds listed in kinds.
    static CString FormatChecked(const ProfileFile* profile, const char* key, UINT stringId,
                                 const FormatCheck::Arg* kinds, size_t count, ...);

    template <class T>
    static constexpr FormatCheck::Arg KindOf()
    {
        using U = std::decay_t<T>;
        if constexpr (std::is_same_v<U, CString> || std::is_same_v<U, char*> ||
                      std::is_same_v<U, const char*>) {
            return FormatCheck::Arg::String;
        } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
            static_assert(sizeof(U) <= 8, "integer argument too wide");
            return sizeof(U) <= sizeof(int) ? FormatCheck::Arg::Int32 : FormatCheck::Arg::Int64;
        } else if constexpr (std::is_floating_point_v<U>) {
            static_assert(!std::is_same_v<U, long double>, "long double is not supported");
            return FormatCheck::Arg::Double;
        } else {
            static_assert(std::is_pointer_v<U>, "argument of a kind printf cannot take");
            return FormatCheck::Arg::Pointer;
        }
    }

    // A CString travels through "..." as its characters.
    static const char* Pass(const CString& text) { return text.c_str(); }
    template <class T>
    static T Pass(T value) { return value; }
};
