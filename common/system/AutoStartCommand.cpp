/*
 * Puts quotes around a path with a blank and strips them when the value is read.
 */
#include "AutoStartCommand.h"

bool AutoStartCommand::IsQuoted(const std::string& value) { return !value.empty() && value[0] == '"'; }

std::string AutoStartCommand::Text(const std::string& path)
{
    if (IsQuoted(path) || path.find(' ') == std::string::npos)
        return path;
    return "\"" + path + "\"";
}

std::string AutoStartCommand::Program(const std::string& value)
{
    if (!IsQuoted(value))
        return value;
    const size_t end = value.find('"', 1);
    // Without a closing quote, everything after the opening one is taken.
    return value.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}
