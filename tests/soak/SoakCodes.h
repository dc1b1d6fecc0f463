#pragma once
#include <cstdint>

// The codes by which the long run's test talks to its plug-in through the
// console (codes that are relayed until a plug-in answers 1, data a number).
namespace SoakCodes {
const int kLeak = 12;         // data: (kind << 24) | count
const int kHelpSection = 13;  // data: the section
const int kRound = 14;        // data: RoundData(round, parts)

// The parts of the console's share of a round; a run that looks for the part that
// grows plays one at a time.
enum RoundPart : int { PartSignals = 1, PartTab = 2, PartHelp = 4, AllParts = 7 };
constexpr intptr_t RoundData(int round, int parts) { return (static_cast<intptr_t>(parts) << 24) | (round & 0xFFFFFF); }

// What the round does in the console: the tabs of its three plug-in pages, and
// the help panel's sections (100 of three pages, 200 of two) and arrows.
const int kPages = 3;
const int kFirstTab = 10240;
const int kHelpNext = 2183;
const int kHelpPrevious = 2184;
// The help panel is paged every other round, through the two sections in turn.
constexpr bool HelpRound(int round) { return round % 2 == 0; }
constexpr int HelpSection(int round) { return round % 4 == 0 ? 100 : 200; }

enum LeakKind : int { LeakMemory = 1, LeakHandle = 2, LeakGdi = 3, LeakWindow = 4, LeakMenu = 5 };
const int kLeakBlock = 64 * 1024;

constexpr intptr_t LeakData(LeakKind kind, int count) { return (static_cast<intptr_t>(kind) << 24) | count; }
}  // namespace SoakCodes
