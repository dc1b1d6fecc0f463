// Validation of printf formats against argument kinds, and of single scanf
// conversions.
#include "FormatCheck.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Arg = FormatCheck::Arg;
const Arg I = Arg::Int32;
const Arg L = Arg::Int64;
const Arg D = Arg::Double;
const Arg S = Arg::String;
const Arg P = Arg::Pointer;

struct PrintfCase {
    const char* format;
    std::vector<Arg> args;
    bool matches;
};

TEST(FormatCheckTest, PrintfConversionsMustMatchTheArguments)
{
    const PrintfCase cases[] = {
        {"", {}, true},
        {"no conversions", {}, true},
        {"100%%", {}, true},
        {"%%d", {}, true},                        // an escaped percent, then a letter
        {"Page %d of %d", {I, I}, true},
        {"%i %u %o %x %X %c", {I, I, I, I, I, I}, true},
        {"%-+ #012d", {I}, true},                 // every flag
        {"%5.3s|%-10s", {S, S}, true},
        {"%.0f %e %E %g %G %a %A %F", {D, D, D, D, D, D, D, D}, true},
        {"%lf", {D}, true},
        {"%hd %hhu", {I, I}, true},
        {"%lld %llx %I64d %jd", {L, L, L, L}, true},
        {"%I32d", {I}, true},
        {"%p", {P}, true},
        // "*" would take its width from whatever number the program passes.
        {"%*d", {I, I}, false},
        {"%.*s", {I, S}, false},
        {"%*.*f", {I, I, D}, false},
        {"%*d", {I}, false},
        {"%s", {I}, false},                       // kind mismatches
        {"%d", {S}, false},
        {"%f", {I}, false},
        {"%d", {D}, false},
        {"%d", {L}, false},
        {"%lld", {I}, false},
        {"%p", {S}, false},
        {"%s", {P}, false},
        {"%d %d", {I}, false},                    // too few arguments
        {"%d", {I, I}, false},                    // too many
        {"", {I}, false},
        {"100%", {}, false},                      // dangling percent
        {"%", {}, false},
        {"%5%", {}, false},
        {"%n", {I}, false},                       // never
        {"%hn", {I}, false},
        {"%S", {S}, false},                       // wide forms
        {"%ls", {S}, false},
        {"%C", {I}, false},
        {"%lc", {I}, false},
        {"%Lf", {D}, false},
        {"%1$d", {I}, false},                     // positional
        {"%y", {I}, false},
        {"%hs", {S}, false},
        // Octal takes an integer like the other integer conversions.
        {"%o", {I}, true},
        {"%#o", {I}, true},
        {"%llo", {L}, true},
        {"%o", {D}, false},
        {"%o", {S}, false},
        // "L" is long double alone, which no caller passes: refused everywhere.
        {"%LF", {D}, false},
        {"%Le", {D}, false},
        {"%Lg", {D}, false},
        {"%Ld", {I}, false},
        {"%Ld", {L}, false},
        {"%Lx", {I}, false},
        {"%Lo", {L}, false},
        {"%Ls", {S}, false},
    };
    for (const PrintfCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.matches, FormatCheck::Matches(c.format, c.args.data(), c.args.size()));
    }
    EXPECT_FALSE(FormatCheck::Matches(nullptr, nullptr, 0));
}

// No argument list at all: a text without conversions needs none, and any
// conversion is refused before the missing list would be read.
TEST(FormatCheckTest, NoArgumentListAtAll)
{
    const struct {
        const char* format;
        size_t count;
        bool matches;
    } cases[] = {
        {"", 0, true},
        {"100%% sure", 0, true},
        {"%d", 0, false},
        {"%s", 0, false},
        {"%d", 1, false},
        {"plain", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.matches, FormatCheck::Matches(c.format, nullptr, c.count));
    }
}

// A translated text asks for any width it likes; formatting it must not ask
// for memory without end.
TEST(FormatCheckTest, WidthsAndPrecisionsBeyondAnyRealTextAreRefused)
{
    const PrintfCase cases[] = {
        {"%1023d", {I}, true},
        {"%1024d", {I}, false},
        {"%.1023f", {D}, true},
        {"%.1024f", {D}, false},
        {"%-1023.1023s", {S}, true},
        {"%5.1024s", {S}, false},
        {"%999999999d", {I}, false},
        {"%99999999999999999999d", {I}, false},    // would overflow any integer
        {"%4294967297d", {I}, false},              // 2^32 + 1
        {"%.4294967296f", {D}, false},
        {"%0000000000001023x", {I}, true},         // zeros before the width are flags
        {"%01024x", {I}, false},
        {"Page %d of %2000d", {I, I}, false},
        // Every digit counts, 9 as much as the others.
        {"%9d", {I}, true},
        {"%.9f", {D}, true},
        {"%19.99s", {S}, true},
        {"%999x", {I}, true},
        {"%.999e", {D}, true},
        {"%990d", {I}, true},
        {"%1029d", {I}, false},
        {"%.1099f", {D}, false},
    };
    for (const PrintfCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.matches, FormatCheck::Matches(c.format, c.args.data(), c.args.size()));
    }
}

// The size prefixes name types whose width differs between the 32-bit and the
// 64-bit build; the kinds follow the build's own types.
TEST(FormatCheckTest, SizePrefixesMatchTheBuildsOwnTypes)
{
    const auto kindOf = [](size_t bytes) { return bytes > 4 ? L : I; };
    const struct {
        const char* format;
        Arg kind;
    } cases[] = {
        {"%ld", kindOf(sizeof(long))},       {"%lu", kindOf(sizeof(unsigned long))},
        {"%zu", kindOf(sizeof(size_t))},     {"%zd", kindOf(sizeof(size_t))},
        {"%td", kindOf(sizeof(ptrdiff_t))},  {"%tx", kindOf(sizeof(ptrdiff_t))},
        {"%jd", kindOf(sizeof(intmax_t))},   {"%ju", kindOf(sizeof(uintmax_t))},
        {"%Iu", kindOf(sizeof(size_t))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_TRUE(FormatCheck::Matches(c.format, &c.kind, 1));
        const Arg other = c.kind == L ? I : L;
        EXPECT_FALSE(FormatCheck::Matches(c.format, &other, 1));
    }
}

TEST(FormatCheckTest, SingleScanConversionReportsTheBytesWritten)
{
    const struct {
        const char* format;
        size_t bytes;   // 0: refused
    } cases[] = {
        {"%d", sizeof(int)}, {"%i", sizeof(int)}, {"%u", sizeof(int)}, {"%x", sizeof(int)},
        {"%5d", sizeof(int)}, {"%hhd", 1}, {"%hd", sizeof(short)}, {"%ld", sizeof(long)},
        {"%lld", 8}, {"%I64d", 8}, {"%f", sizeof(float)}, {"%lf", sizeof(double)},
        {"%g", sizeof(float)}, {"%c", 1}, {"%12c", 12},
        {"%zu", sizeof(size_t)}, {"%zx", sizeof(size_t)}, {"%td", sizeof(ptrdiff_t)},
        {"%jd", sizeof(intmax_t)}, {"%Id", sizeof(size_t)},
        // sscanf would store as many characters as the width says.
        {"%1023c", 1023}, {"%1024c", 0}, {"%999999999c", 0}, {"%4294967297c", 0},
        {"%99999999999999999999d", 0}, {"%1024d", 0},
        {"%s", 0}, {"%S", 0}, {"%[a-z]", 0}, {"%*d", 0}, {"%n", 0}, {"%p", 0}, {"%Lf", 0},
        {"%0d", 0}, {"%d%d", 0}, {"a%d", 0}, {"%d ", 0}, {"%", 0}, {"", 0}, {"d", 0},
        {"%lc", 0},
        // Octal, and widths with the digit 9.
        {"%o", sizeof(int)}, {"%ho", sizeof(short)}, {"%hho", 1}, {"%llo", 8}, {"%9o", sizeof(int)},
        {"%9c", 9}, {"%19c", 19}, {"%99c", 99}, {"%999c", 999}, {"%909c", 909}, {"%1029c", 0}, {"%1090c", 0},
        // "L" is long double, or nothing at all with an integer: refused.
        {"%Lg", 0}, {"%LF", 0}, {"%Ld", 0}, {"%Lo", 0}, {"%Lx", 0}, {"%Lc", 0},
        {"%F", sizeof(float)}, {"%lF", sizeof(double)}, {"%e", sizeof(float)}, {"%la", sizeof(double)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        size_t bytes = 0;
        EXPECT_EQ(c.bytes != 0, FormatCheck::SingleScanConversion(c.format, &bytes));
        if (c.bytes) {
            EXPECT_EQ(c.bytes, bytes);
        }
    }
    // The size is optional.
    EXPECT_TRUE(FormatCheck::SingleScanConversion("%d", nullptr));
    EXPECT_FALSE(FormatCheck::SingleScanConversion("%s", nullptr));
    EXPECT_FALSE(FormatCheck::SingleScanConversion(nullptr, nullptr));
}

} // namespace
