/*
 * Builds a settings text in memory, saves it, and hands out lookups with the answers a reader must
 * give. The constructor and KeyAt derive names and values from the same helpers, so expected
 * answers need no parsing of the text. Even keys hold numbers and odd keys quoted texts; both
 * sides rely on that parity.
 */
#include "SettingsFixture.h"
#include <cstdio>

namespace {

const int kKeysPerSection = SettingsFixture::kSectionLines - 2;

std::string SectionName(int section)
{
    char name[32];
    std::snprintf(name, sizeof name, "Section%05d", section);
    return name;
}

std::string KeyName(int key)
{
    char name[32];
    std::snprintf(name, sizeof name, key % 2 ? "Text%02d" : "Number%02d", key);
    return name;
}

int NumberOf(int section, int key)
{
    return section * 1000 + key;
}

std::string TextOf(int section, int key)
{
    char text[64];
    std::snprintf(text, sizeof text, "value %d of section %d", key, section);
    return text;
}

}  // namespace

SettingsFixture::SettingsFixture(int lines)
{
    sections_ = (lines + kSectionLines - 1) / kSectionLines;
    // 300 lines give 10 sections, the last with 300 - 270 - 2 = 28 keys; 1000 lines give 34, the
    // last with 8.
    keysInLastSection_ = lines - (sections_ - 1) * kSectionLines - 2;
    // A remainder of one or two lines leaves no room for a key; one is still written, so 31 lines
    // become 33.
    if (keysInLastSection_ < 1)
        keysInLastSection_ = 1;
    text_.reserve(static_cast<size_t>(lines) * 32);
    for (int section = 0; section < sections_; ++section) {
        text_ += "[" + SectionName(section) + "]\r\n";
        text_ += "; settings of part " + std::to_string(section) + "\r\n";
        const int keys = section + 1 == sections_ ? keysInLastSection_ : kKeysPerSection;
        for (int key = 0; key < keys; ++key) {
            if (key % 2)
                text_ += KeyName(key) + "\t= \"" + TextOf(section, key) + "\"\r\n";
            else
                text_ += KeyName(key) + "\t= " + std::to_string(NumberOf(section, key)) + "\r\n";
        }
    }
}

bool SettingsFixture::WriteTo(const std::string& path) const
{
    // Rewriting an unchanged file would leave it out of the cache's warm state.
    if (std::FILE* existing = std::fopen(path.c_str(), "rb")) {
        // The spare byte exposes a longer file: it reads more than text_.size() bytes and is
        // rewritten.
        std::string bytes(text_.size() + 1, '\0');
        const size_t got = std::fread(&bytes[0], 1, bytes.size(), existing);
        std::fclose(existing);
        if (got == text_.size() && bytes.compare(0, got, text_) == 0)
            return true;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text_.data(), 1, text_.size(), file) == text_.size();
    // Closes even after a short write, and counts a failed final flush as failure.
    return std::fclose(file) == 0 && written;
}

std::vector<SettingsFixture::Lookup> SettingsFixture::SpreadLookups(int count) const
{
    std::vector<Lookup> lookups;
    for (int i = 0; i < count; ++i) {
        // With 300 lines, i = 3 gives section 21 % 10 = 1 and key 39 % 28 = 11, a text.
        const int section = (i * 7) % sections_;
        const int keys = section + 1 == sections_ ? keysInLastSection_ : kKeysPerSection;
        lookups.push_back(KeyAt(section, (i * 13) % keys));
    }
    return lookups;
}

SettingsFixture::Lookup SettingsFixture::LastKey() const
{
    return KeyAt(sections_ - 1, keysInLastSection_ - 1);
}

SettingsFixture::Lookup SettingsFixture::KeyAt(int section, int key) const
{
    Lookup lookup;
    lookup.section = SectionName(section);
    lookup.key = KeyName(key);
    lookup.number = key % 2 == 0;
    lookup.expectedNumber = NumberOf(section, key);
    lookup.expectedText = TextOf(section, key);
    return lookup;
}
