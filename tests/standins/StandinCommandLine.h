#pragma once
#include <string>
#include <vector>

// The arguments of the process's own command line. The suite starts service
// executables with a command line that has no program name (" stop"), so the
// C runtime's argv would take the command for the program name; this reads the
// raw text instead: a leading blank means there is no program name.
class StandinCommandLine {
public:
    static std::vector<std::string> Arguments();
    // Splits command-line text into words; double quotes group blanks.
    static std::vector<std::string> Split(const char* text, bool hasProgramName);
};
