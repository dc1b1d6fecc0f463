#pragma once
#include <string>

// The folder of the running program's file, with its trailing backslash.
// Empty when the path fills the buffer: a cut path would name another folder.
std::string ProgramFolder();
