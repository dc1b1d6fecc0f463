#pragma once
#include <string>
#include <vector>

// Settings files of a chosen length, shaped like the suite's own: sections of
// one header, a comment and numbered keys that alternate between numbers and
// quoted texts.
class SettingsFixture {
public:
    struct Lookup {
        std::string section;
        std::string key;
        bool number;
        int expectedNumber;
        std::string expectedText;
    };

    // The lines of every section, header and comment included.
    static const int kSectionLines = 30;

    explicit SettingsFixture(int lines);
    // The file's bytes, with CR LF line ends.
    const std::string& Text() const { return text_; }
    // Writes the file unless it already holds these bytes.
    bool WriteTo(const std::string& path) const;
    // count lookups spread over every section and key.
    std::vector<Lookup> SpreadLookups(int count) const;
    // The last key of the last section, the slowest one to find.
    Lookup LastKey() const;

private:
    Lookup KeyAt(int section, int key) const;

    int sections_;
    int keysInLastSection_;
    std::string text_;
};
