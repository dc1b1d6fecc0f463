#pragma once

// One line a benchmark program prints for scripts/bench.sh, which puts every
// record of a run into one table:
//   figure|<name>|<ours>|<reference or ->|<unit>|<goal>
// The goal is "ratio" or "value", a comparison and a number ("ratio<=1.3",
// "value<400"); the ratio is ours divided by the reference.
namespace FigureRecord {
void Print(const char* name, double ours, double reference, const char* unit, const char* goal);
// A figure without a reference.
void PrintValue(const char* name, double ours, const char* unit, const char* goal);
// A figure that could not be measured; the table shows why.
void PrintMissing(const char* name, const char* reason);
// A remark printed under the table (counts, causes).
void Note(const char* format, ...);
}
