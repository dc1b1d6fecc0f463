/*
 * Turns the raw command line into words: Arguments judges by the first character whether a program
 * name leads the text, and Split cuts at blanks and then drops that name.
 */
#include "StandinCommandLine.h"
#include <windows.h>

std::vector<std::string> StandinCommandLine::Arguments()
{
    const char* text = GetCommandLineA();
    const bool hasProgramName = text != nullptr && text[0] != '\0' && text[0] != ' ' && text[0] != '\t';
    return Split(text, hasProgramName);
}

std::vector<std::string> StandinCommandLine::Split(const char* text, bool hasProgramName)
{
    std::vector<std::string> words;
    if (text == nullptr)
        return words;
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            break;
        std::string word;
        bool quoted = false;
        // Blanks end a word only outside quotes: "a b"c gives the single word a bc, and "" gives
        // an empty word.
        for (; *p != '\0' && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '"')
                quoted = !quoted;
            else
                word += *p;
        }
        words.push_back(word);
    }
    if (hasProgramName && !words.empty())
        words.erase(words.begin());
    return words;
}
