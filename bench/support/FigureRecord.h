#pragma once
class Samples;

// One line a benchmark program prints for scripts/bench.sh, which puts every
// record of a run into one table:
//   figure|<name>|<ours>|<reference or ->|<unit>|<goal>|<ours' spread>|<reference's spread>
// The goal is "ratio" or "value", a comparison and a number ("ratio<=1.3",
// "value<400"); the ratio is ours divided by the reference. A spread is in
// percent of its median, "-" for a single or fixed value.
namespace FigureRecord {
// Medians of repeated measurements, with their spreads.
void Print(const char* name, const Samples& ours, const Samples& reference, const char* unit,
           const char* goal);
// A figure against a fixed reference (a size, a known amount).
void Print(const char* name, const Samples& ours, double reference, const char* unit, const char* goal);
// A figure without a reference.
void PrintValue(const char* name, const Samples& ours, const char* unit, const char* goal);
// A figure that could not be measured; the table shows why.
void PrintMissing(const char* name, const char* reason);
// A remark printed under the table (counts, causes).
void Note(const char* format, ...);
}
