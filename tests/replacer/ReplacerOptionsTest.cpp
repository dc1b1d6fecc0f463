// The replacer's options, found by substring in the lower-cased command line.
#include <gtest/gtest.h>
#include <windows.h>
#include "ReplacerOptions.h"

namespace {

TEST(ReplacerOptions, OptionsAreFoundAnywhereInTheCommandLine)
{
    // Matching is by substring, so "-x/autoplay" counts as "/auto", while "/au" and "/bak" are no
    // options. The window number follows the colon, without which there is no console mode; it
    // ends at the first non-digit ("12ab" gives 12), may follow a blank, and stops at 0x7FFFFFFF
    // when too large.
    const struct {
        const char* commandLine;
        bool showPrompt;
        bool consoleMode;
        INT_PTR consoleWindow;
    } cases[] = {
        {"", true, false, 0},
        {"/auto", false, false, 0},
        {"/back", false, false, 0},
        {"-x/autoplay", false, false, 0},
        {"/au to /bak", true, false, 0},
        {"/tolvane:1234", true, true, 1234},
        {"/back /tolvane:65538 /auto", false, true, 65538},
        {"/tolvane:12ab", true, true, 12},
        // No number: the window 0, so the signal reaches no module.
        {"/tolvane:", true, true, 0},
        {"/tolvane: 77", true, true, 77},
        {"/tolvane:99999999999999999999", true, true, 0x7FFFFFFF},
        {"/tolvane 5", true, false, 0},
    };
    for (const auto& c : cases) {
        const ReplacerOptions options = ReplacerOptions::Parse(c.commandLine);
        EXPECT_EQ(c.showPrompt, options.showPrompt) << c.commandLine;
        EXPECT_EQ(c.consoleMode, options.consoleMode) << c.commandLine;
        EXPECT_EQ(c.consoleWindow, reinterpret_cast<INT_PTR>(options.consoleWindow)) << c.commandLine;
    }
    // A null command line is accepted and leaves the prompt on, as the empty one does.
    EXPECT_TRUE(ReplacerOptions::Parse(nullptr).showPrompt);
}

}  // namespace
