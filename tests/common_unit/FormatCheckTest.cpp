// Validation of printf formats against argument kinds, and of single scanf
// conversions.
#include "FormatCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Arg = FormatCheck::Arg;
// One letter for each argument kind keeps the rows short: {I, I, D} reads as two ints and a
// double, in the order the format takes them.
const Arg I = Arg::Int32;
const Arg L = Arg::Int64;
const Arg D = Arg::Double;
const Arg S = Arg::String;
const Arg P = Arg::Pointer;

// One format with the argument kinds offered to it. The list is a vector because rows differ in
// length and may be empty.
struct PrintfCase {
    const char* format;
    std::vector<Arg> args;
    bool matches;
};

// Kinds, order and count must all agree: "%d %d" with one int is refused, and so is "%d" with two.
// A "*" uses up an int of its own, so "%*.*f" needs {I, I, D}.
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
        {"%*d", {I, I}, true},                    // "*" takes an int argument
        {"%.*s", {I, S}, true},
        {"%*.*f", {I, I, D}, true},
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
    };
    // For a row without arguments data() may be null. The count of 0 then has to keep the check
    // from reading through it.
    for (const PrintfCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.matches, FormatCheck::Matches(c.format, c.args.data(), c.args.size()));
    }
    EXPECT_FALSE(FormatCheck::Matches(nullptr, nullptr, 0));
}

TEST(FormatCheckTest, LongMatchesThePlatformSizeOfLong)
{
    // Where long has 4 bytes, as on Windows, "%ld" takes the 32-bit kind; with 8 bytes it takes
    // the 64-bit kind.
    const Arg kind = sizeof(long) > 4 ? L : I;
    // The temporary vector lives until the end of the full expression, so its data() stays valid
    // during the call.
    EXPECT_TRUE(FormatCheck::Matches("%ld %lu", std::vector<Arg>{kind, kind}.data(), 2));
    // The width of size_t follows the build: 8 bytes in a 64-bit program, 4 in a 32-bit one.
    const Arg sizeKind = sizeof(size_t) > 4 ? L : I;
    EXPECT_TRUE(FormatCheck::Matches("%zu", &sizeKind, 1));
}

TEST(FormatCheckTest, SingleScanConversionReportsTheBytesWritten)
{
    // The byte count tells how large the target must be: "%hhd" writes 1 byte and "%12c" writes
    // 12, with no terminating NUL. Strings and sets are refused, as are suppressed conversions, a
    // second conversion and text around the single one.
    const struct {
        const char* format;
        size_t bytes;   // 0: refused
    } cases[] = {
        {"%d", sizeof(int)}, {"%i", sizeof(int)}, {"%u", sizeof(int)}, {"%x", sizeof(int)},
        {"%5d", sizeof(int)}, {"%hhd", 1}, {"%hd", sizeof(short)}, {"%ld", sizeof(long)},
        {"%lld", 8}, {"%I64d", 8}, {"%f", sizeof(float)}, {"%lf", sizeof(double)},
        {"%g", sizeof(float)}, {"%c", 1}, {"%12c", 12},
        {"%s", 0}, {"%S", 0}, {"%[a-z]", 0}, {"%*d", 0}, {"%n", 0}, {"%p", 0}, {"%Lf", 0},
        {"%0d", 0}, {"%d%d", 0}, {"a%d", 0}, {"%d ", 0}, {"%", 0}, {"", 0}, {"d", 0},
        {"%lc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        size_t bytes = 0;
        EXPECT_EQ(c.bytes != 0, FormatCheck::SingleScanConversion(c.format, &bytes));
        // For a refused format only the return value is checked; what is left in bytes is not part
        // of the contract tested here.
        if (c.bytes) {
            EXPECT_EQ(c.bytes, bytes);
        }
    }
}

} // namespace
