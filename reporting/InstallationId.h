#pragma once
#include <string>

// A new identifier of this installation: a universally unique identifier from
// the system, in its standard text form (36 characters, lower-case hex digits
// in groups of 8, 4, 4, 4 and 12). Empty when the system cannot make one.
class InstallationId {
public:
    static std::string Create();
};
