/*
 * Merges source and target pairs into INI-style text purely in memory. The text becomes a list of
 * lines that each keep their own line end, the first section of the wanted name is located, and
 * every entry is then replaced or inserted in that list before it is joined again. Since splitting
 * drops no byte, lines that are not touched come out unchanged. Entries are applied one after
 * another to the already changed lines, so a later entry with the same source overwrites an
 * earlier one.
 */
#include "RenameListText.h"

namespace {

const char kSection[] = "rename";

struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n" or empty for a last line without one
};

// Text that ends in a line end yields no extra empty line: "a\r\nb" gives "a" with CR LF and "b"
// with no end, and empty text gives no lines.
std::vector<Line> SplitLines(const std::string& text)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        Line line;
        if (newline == std::string::npos) {
            line.text = text.substr(start);
            start = text.size();
        } else {
            // The test against start keeps the look back inside this line; without it a newline at
            // position 0 would read before the text.
            const bool crlf = newline > start && text[newline - 1] == '\r';
            line.text = text.substr(start, newline - start - (crlf ? 1 : 0));
            line.end = crlf ? "\r\n" : "\n";
            start = newline + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Folds only A to Z, so other bytes, such as accented letters, must match exactly.
bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// Whatever follows the first "]" is ignored, so "[ Rename ] x" gives "Rename". When the result is
// false, name is left as it was.
bool IsHeader(const std::string& text, std::string* name)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty() || trimmed[0] != '[') return false;
    const size_t close = trimmed.find(']');
    if (close == std::string::npos) return false;
    *name = Trimmed(trimmed.substr(1, close - 1));
    return true;
}

// The key of a "key=value" line; empty for comments and other lines.
std::string KeyOf(const std::string& text)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty() || trimmed[0] == ';') return std::string();
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos) return std::string();
    return Trimmed(trimmed.substr(0, equals));
}

// An "=" in the source would move the split: "a=b" as a source would be read back as key "a". The
// target may contain one, because KeyOf cuts at the first.
bool Writable(const RenameListText::Entry& entry)
{
    const std::string& source = entry.first;
    const std::string& target = entry.second;
    if (Trimmed(source).empty() || Trimmed(target).empty()) return false;
    if (source.find_first_of("=\r\n") != std::string::npos) return false;
    if (target.find_first_of("\r\n") != std::string::npos) return false;
    // A key read back is trimmed and must not look like a header or comment.
    return Trimmed(source) == source && source[0] != '[' && source[0] != ';';
}

}  // namespace

bool RenameListText::WithEntries(const std::string& text, const std::vector<Entry>& entries,
                                 std::string* result)
{
    std::vector<Line> lines = SplitLines(text);
    // The first section of the name is the one read.
    size_t header = lines.size();
    std::string name;
    for (size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        if (IsHeader(lines[i].text, &name) && SameText(name, kSection)) header = i;
    }
    bool all = true;
    for (const Entry& entry : entries) {
        if (!Writable(entry)) {
            all = false;
            continue;
        }
        const Line added{entry.first + "=" + entry.second, "\r\n"};
        // The index one past the last line stands for "no section yet". Once the section is
        // appended, header points at it and the remaining entries take the normal path below. A
        // last line without an end gets one first, or the header would be glued to it.
        if (header == lines.size()) {
            if (!lines.empty() && lines.back().end.empty()) lines.back().end = "\r\n";
            lines.push_back(Line{std::string("[") + kSection + "]", "\r\n"});
            header = lines.size() - 1;
            lines.push_back(added);
            continue;
        }
        size_t end = header + 1;
        while (end < lines.size() && !IsHeader(lines[end].text, &name)) ++end;
        size_t listed = end;
        size_t lastFilled = header;
        // Only the first line with a matching key is taken. Blank lines do not move lastFilled:
        // with the header at 0, an entry at 1, a blank at 2 and the next header at 3, a new entry
        // goes in at 2, ahead of the blank.
        for (size_t i = header + 1; i < end; ++i) {
            if (listed == end && SameText(KeyOf(lines[i].text), entry.first)) listed = i;
            if (!Trimmed(lines[i].text).empty()) lastFilled = i;
        }
        if (listed != end) {
            lines[listed].text = added.text;
            if (lines[listed].end.empty()) lines[listed].end = "\r\n";
            continue;
        }
        if (lines[lastFilled].end.empty()) lines[lastFilled].end = "\r\n";
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1), added);
    }
    result->clear();
    for (const Line& line : lines) *result += line.text + line.end;
    return all;
}
