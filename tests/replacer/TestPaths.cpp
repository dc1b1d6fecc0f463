/*
 * Supplies process-specific program names, folder paths and a search of a flat rename list, in
 * which names match whatever the case of A to Z, because both sides go through Lower.
 */
#include "TestPaths.h"
#include <windows.h>

std::string TestPaths::Unique(const std::string& stem)
{
    return stem + "_" + std::to_string(GetCurrentProcessId()) + ".exe";
}

std::string TestPaths::Lower(std::string text)
{
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

std::string TestPaths::SystemDirectory()
{
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

std::string TestPaths::WindowsDirectory()
{
    char folder[MAX_PATH] = "";
    GetWindowsDirectoryA(folder, MAX_PATH);
    return folder;
}

bool TestPaths::HasRenamePair(const std::vector<std::string>& operations, const std::string& source,
                              const std::string& target)
{
    auto endsWith = [](const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == Lower(tail);
    };
    for (size_t i = 0; i + 1 < operations.size(); ++i) {
        if (endsWith(operations[i], source) && endsWith(operations[i + 1], target))
            return true;
    }
    return false;
}
