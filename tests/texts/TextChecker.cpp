/*
 * Checks each language folder under lang against the program sources and the English help pages,
 * and collects the findings as text lines. Run takes each folder through CheckTextFile,
 * CheckHelpFile and CheckNewsFile, which add to findings_ through Report. The keys to expect come
 * from LookupsOf, which scans the .cpp files for them and pairs each with its text from the .rc
 * files. ProfileFile supplies the values of the text and help files, while ParseIni keeps the raw
 * entries, needed for line lengths and for keys that nothing asks for.
 */
#include "TextChecker.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "ExpandEscapes.h"
#include "FormatCheck.h"
#include "ProfileFile.h"

namespace fs = std::filesystem;

namespace {

// LangStrings reads a text into 1024 bytes, the help panel its titles and texts
// too; section names and help topics into 256; the news popup its texts into 2048.
const size_t kTextBuffer = 1024;
// The sizes include the terminating null, so a text exactly as long as its buffer is already too
// long; the checks therefore compare with >=.
const size_t kNameBuffer = 256;
const size_t kNewsTextBuffer = 2048;
// The settings file interprets each line in a buffer of this many characters.
const size_t kMaxLine = 1023;

// Binary mode keeps each byte as stored, which CheckBytes relies on. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::string Upper(std::string text)
{
    // Without the cast, bytes above 0x7F could reach toupper as negative values, which is
    // undefined.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One "key = value" line of an INI file, with the line as it is written.
struct IniEntry {
    std::string section;  // upper case
    std::string key;
    std::string value;    // raw, between the first "=" and the line end, trimmed
    // Counted without the line break but with the blanks around the text, since the line limit
    // applies to the whole line.
    size_t lineLength;
};

// Keys before the first section header get an empty section name, lines without "=" are dropped,
// and duplicates stay in file order.
std::vector<IniEntry> ParseIni(const std::string& content)
{
    std::vector<IniEntry> entries;
    std::istringstream lines(content);
    std::string line, section;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';') continue;
        if (trimmed[0] == '[') {
            // In "[Pages]" the "]" is at index 6, so 5 characters from index 1 are taken, giving
            // "PAGES".
            section = Upper(trimmed.substr(1, trimmed.find(']') - 1));
            continue;
        }
        // Only the first "=" splits: "URL = a?b=c" keeps "a?b=c" as its value.
        const size_t equals = trimmed.find('=');
        if (equals == std::string::npos) continue;
        entries.push_back({section, Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1)), line.size()});
    }
    return entries;
}

// Ignores case in both names and returns the first of several duplicates. The pointer leads into
// entries, so it lasts only while that vector lives unchanged.
const IniEntry* FindEntry(const std::vector<IniEntry>& entries, const std::string& section, const std::string& key)
{
    for (const IniEntry& entry : entries) {
        if (entry.section == Upper(section) && Upper(entry.key) == Upper(key)) return &entry;
    }
    return nullptr;
}

// The argument kinds of a printf format's conversions, in order; false when one
// cannot be named (the format check then refuses the text anyway).
bool ArgumentsOf(const std::string& format, std::vector<FormatCheck::Arg>* args)
{
    // "%-5d of %s" gives Int32, String, and "%%" takes no argument. A "*" width fits none of the
    // cases below and ends in false.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::strchr("-+ #0", format[i])) ++i;
        while (i < format.size() && (std::isdigit(static_cast<unsigned char>(format[i])) || format[i] == '.')) ++i;
        // "ll" has to be tried before a single "l", or "%lld" would lose one "l" and fail on the
        // other as an unknown conversion. A single h or l stays Int32, as long has 32 bits on
        // Windows.
        bool wide = false;
        if (format.compare(i, 3, "I64") == 0) {
            wide = true;
            i += 3;
        } else if (format.compare(i, 2, "ll") == 0) {
            wide = true;
            i += 2;
        } else if (i < format.size() && std::strchr("hl", format[i])) {
            ++i;
        }
        // A format that ends inside a conversion, such as "50%", has no letter left to classify.
        if (i >= format.size()) return false;
        const char conversion = format[i];
        if (std::strchr("diouxXc", conversion)) {
            args->push_back(wide ? FormatCheck::Arg::Int64 : FormatCheck::Arg::Int32);
        } else if (std::strchr("eEfgG", conversion)) {
            args->push_back(FormatCheck::Arg::Double);
        } else if (conversion == 's') {
            args->push_back(FormatCheck::Arg::String);
        } else if (conversion == 'p') {
            args->push_back(FormatCheck::Arg::Pointer);
        } else {
            return false;
        }
    }
    return true;
}

// The string table of the .rc files of a folder: the name of each string and its text.
std::map<std::string, std::string> StringTables(const fs::path& folder)
{
    // Takes entries written on one line, such as IDS_OK "OK", with or without a comma. The greedy
    // group runs to the last quote, so quotes inside the text stay as written.
    static const std::regex entry(R"(^\s*(IDS_[A-Z0-9_]+)\s*,?\s*\"(.*)\"\s*$)");
    std::map<std::string, std::string> strings;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().extension() != ".rc") continue;
        std::istringstream lines(ReadFile(item.path().string()));
        std::string line;
        bool inTable = false;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Matching only between STRINGTABLE and END keeps the lines of other resources out. A
            // later string of the same name replaces the earlier one.
            if (line.rfind("STRINGTABLE", 0) == 0) inTable = true;
            if (inTable && Trim(line) == "END") inTable = false;
            std::smatch match;
            if (inTable && std::regex_match(line, match, entry)) strings[match[1]] = match[2];
        }
    }
    return strings;
}

bool IsLangSupport(const IniEntry& entry) { return entry.section == "LANGSUPPORT"; }

}  // namespace

TextChecker::TextChecker(std::string root) : root_(std::move(root)) {}

// With the root "/src", "/src/lang/de/live.ini" is reported as "lang/de/live.ini". The source
// paths from LookupsOf are relative already and stay whole.
void TextChecker::Report(const std::string& path, const std::string& key, const std::string& problem)
{
    std::string where = path;
    if (where.compare(0, root_.size(), root_) == 0) where = where.substr(root_.size() + 1);
    findings_.push_back(where + ": " + (key.empty() ? "" : key + ": ") + problem);
}

// A key asked for in several places is returned once for each. One without a string resource is
// reported but still returned, with an empty text, so that it counts as asked for.
std::vector<TextChecker::Lookup> TextChecker::LookupsOf(const PackFile& file)
{
    // Every lookup names its key and its string resource side by side:
    // LangStrings::LoadText(profile, "IDS_OK", IDS_OK).
    static const std::regex call(R"re("(IDS_[A-Z0-9_]+)"\s*,\s*(IDS_[A-Z0-9_]+))re");
    std::vector<Lookup> lookups;
    for (const char* source : file.sources) {
        const fs::path folder = fs::path(root_) / source;
        if (!fs::is_directory(folder)) continue;
        const std::map<std::string, std::string> strings = StringTables(folder);
        std::vector<fs::path> files;
        for (const auto& item : fs::directory_iterator(folder)) {
            if (item.path().extension() == ".cpp") files.push_back(item.path());
        }
        // Directory order is unspecified; sorting keeps the order of findings, and the file named
        // as asking for a key, the same between runs.
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            const std::string code = ReadFile(path.string());
            // Searches the whole file rather than single lines, so a call broken after the comma
            // is found too.
            for (std::sregex_iterator match(code.begin(), code.end(), call), end; match != end; ++match) {
                const std::string key = (*match)[1];
                const std::string askedBy = std::string(source) + "/" + path.filename().string();
                const auto resource = strings.find((*match)[2]);
                if (resource == strings.end()) {
                    Report(askedBy, key, "no string resource " + (*match)[2].str() + " in the program's .rc");
                }
                lookups.push_back({key, resource == strings.end() ? "" : resource->second, askedBy});
            }
        }
    }
    return lookups;
}

void TextChecker::CheckBytes(const std::string& path)
{
    const std::string content = ReadFile(path);
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) Report(path, "", "starts with a UTF-8 byte order mark");
    for (size_t i = 0; i < content.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(content[i]);
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) {
            Report(path, "", "byte " + std::to_string(byte) + " is no Windows-1252 character");
        }
        // A lead byte followed by continuation bytes is UTF-8, which the
        // programs would show as two or three Windows-1252 characters.
        const int continuation = byte >= 0xC2 && byte <= 0xDF ? 1 : (byte >= 0xE0 && byte <= 0xEF ? 2 : 0);
        // The bytes C3 A9 count as UTF-8: C3 announces one continuation byte, and A9 & C0 is 80. A
        // sequence cut off by the end of the file is not judged.
        if (continuation && i + continuation < content.size()) {
            bool utf8 = true;
            for (int k = 1; k <= continuation; ++k) {
                utf8 = utf8 && (static_cast<unsigned char>(content[i + k]) & 0xC0) == 0x80;
            }
            // Ends the check at the first sequence, so a file saved as UTF-8 gives one such
            // finding instead of one for each accented letter.
            if (utf8) {
                const size_t line = std::count(content.begin(), content.begin() + i, '\n') + 1;
                Report(path, "", "line " + std::to_string(line) + " holds UTF-8, not Windows-1252 text");
                return;
            }
        }
    }
}

// Works in two directions: first each key the sources ask for must be present, fit its buffer and
// match its resource's conversions, then each LangSupport key in the file must be one that was
// asked for.
void TextChecker::CheckTextFile(const std::string& language, const PackFile& file)
{
    const std::string path = root_ + "/lang/" + language + "/" + file.name;
    if (!fs::exists(path)) {
        Report(path, "", "missing: every pack has the same files");
        return;
    }
    CheckBytes(path);
    const std::vector<IniEntry> entries = ParseIni(ReadFile(path));
    ProfilePtr profile(ProfileFile::Load(path.c_str()));
    const std::vector<Lookup> lookups = LookupsOf(file);
    std::set<std::string> asked;
    for (const Lookup& lookup : lookups) {
        // A repeated key is checked once, against the resource of its first lookup. The last loop
        // reads the same set.
        if (!asked.insert(lookup.key).second) continue;
        // Four times the programs' buffer, so that an overlong text is read far enough to be
        // measured.
        std::vector<char> text(4 * kTextBuffer, '\0');
        if (ProfileFile::GetValue(profile.get(), "LangSupport", lookup.key.c_str(), text.data(), text.size(), "%s") !=
            1) {
            Report(path, lookup.key, "missing (" + lookup.askedBy + " asks for it)");
            continue;
        }
        std::string value = text.data();
        if (value.size() >= kTextBuffer) {
            Report(path, lookup.key, "longer than the " + std::to_string(kTextBuffer - 1) +
                                         " characters it is read into");
        }
        // The line can be too long although the value fits, since the key, the "=" and the blanks
        // count as well.
        const IniEntry* entry = FindEntry(entries, "LangSupport", lookup.key);
        if (entry && entry->lineLength > kMaxLine) {
            Report(path, lookup.key, "the line is longer than " + std::to_string(kMaxLine) + " characters");
        }
        // Escapes: a backslash the programs leave as it is shows up on the screen.
        for (size_t at = value.find('\\'); at != std::string::npos; at = value.find('\\', at + 1)) {
            if (at + 1 >= value.size() || !std::strchr("rnt", value[at + 1])) {
                Report(path, lookup.key, "a backslash that starts none of the escapes \\r, \\n, \\t");
                break;
            }
        }
        // Has to follow the length and backslash checks, which judge the text as it is stored.
        ExpandEscapes(value, nullptr);
        std::vector<FormatCheck::Arg> args;
        // The resource text stands for the arguments the program passes: "%d files" gives one
        // Int32, which the translation must then accept.
        if (!ArgumentsOf(lookup.resourceText, &args)) {
            Report(lookup.askedBy, lookup.key, "the string resource's conversions cannot be read");
        } else if (!FormatCheck::Matches(value.c_str(), args.data(), args.size())) {
            Report(path, lookup.key,
                   "its conversions do not match the string resource's \"" + lookup.resourceText + "\"");
        }
    }
    for (const IniEntry& entry : entries) {
        // Compares the exact spelling, unlike FindEntry: "ids_ok" is reported even where "IDS_OK"
        // is asked for.
        if (IsLangSupport(entry) && !asked.count(entry.key)) {
            Report(path, entry.key, "no program asks for this key (a typo?)");
        }
    }
}

// The English Pages section drives the check: each key there is a section's number and its value
// the page count. Sections that only the translation has are not looked at.
void TextChecker::CheckHelpFile(const std::string& language)
{
    const std::string path = root_ + "/lang/" + language + "/help.ini";
    if (!fs::exists(path)) {
        Report(path, "", "missing: every pack has the same files");
        return;
    }
    CheckBytes(path);
    const std::vector<IniEntry> english = ParseIni(ReadFile(root_ + "/lang/en/help.ini"));
    const std::vector<IniEntry> entries = ParseIni(ReadFile(path));
    ProfilePtr profile(ProfileFile::Load(path.c_str()));
    for (const IniEntry& section : english) {
        if (section.section != "PAGES") continue;
        const std::string& n = section.key;
        int pages = 0;
        // The counts are compared as text, so the English value must be plain digits: "03" would
        // never equal "3".
        if (ProfileFile::GetValue(profile.get(), "Pages", n.c_str(), &pages, sizeof pages, "%d") != 1 ||
            std::to_string(pages) != section.value) {
            Report(path, "Pages " + n, "must give " + section.value + " pages, as the English pack does");
            continue;
        }
        char name[4 * kNameBuffer] = "";
        // The name is both the key in Help_Links and the section that holds the pages, so without
        // it nothing further can be looked up.
        if (ProfileFile::GetValue(profile.get(), "Section_Name", n.c_str(), name, sizeof name, "%s") != 1) {
            Report(path, "Section_Name " + n, "missing");
            continue;
        }
        if (std::strlen(name) >= kNameBuffer) Report(path, "Section_Name " + n, "longer than 255 characters");
        char topic[4 * kNameBuffer] = "";
        if (ProfileFile::GetValue(profile.get(), "Help_Links", name, topic, sizeof topic, "%s") != 1) {
            Report(path, std::string("Help_Links ") + name, "missing");
        } else if (std::strlen(topic) >= kNameBuffer) {
            Report(path, std::string("Help_Links ") + name, "longer than 255 characters");
        }
        for (int page = 1; page <= pages; ++page) {
            for (int offset : {0, 10}) {
                // Section 100 with 2 pages has its titles at 101 and 102 and its texts at 111 and
                // 112. An eleventh title would share key 111 with the first text, so the numbering
                // holds for up to 10 pages. The section's key must be a number, as stoi throws
                // otherwise.
                const std::string key = std::to_string(std::stoi(n) + page + offset);
                std::vector<char> text(4 * kTextBuffer, '\0');
                if (ProfileFile::GetValue(profile.get(), name, key.c_str(), text.data(), text.size(), "%s") != 1) {
                    Report(path, std::string(name) + " " + key, offset ? "the page's text is missing"
                                                                       : "the page's title is missing");
                } else if (std::strlen(text.data()) >= kTextBuffer) {
                    Report(path, std::string(name) + " " + key, "longer than 1023 characters");
                }
                const IniEntry* entry = FindEntry(entries, name, key);
                if (entry && entry->lineLength > kMaxLine) {
                    Report(path, std::string(name) + " " + key, "the line is longer than 1023 characters");
                }
            }
        }
    }
}

// Works on the raw entries alone, so the lengths are those of the stored text. The URL only has to
// be present; its value is not examined.
void TextChecker::CheckNewsFile(const std::string& language)
{
    const std::string path = root_ + "/lang/" + language + "/news.txt";
    if (!fs::exists(path)) {
        Report(path, "", "missing: every pack has the same files");
        return;
    }
    CheckBytes(path);
    const std::vector<IniEntry> entries = ParseIni(ReadFile(path));
    for (const char* section : {"Header", "Body", "Link"}) {
        const IniEntry* text = FindEntry(entries, section, "Text");
        if (!text) {
            Report(path, std::string(section) + " Text", "missing");
        } else if (text->value.size() >= kNewsTextBuffer) {
            Report(path, std::string(section) + " Text", "longer than 2047 characters");
        }
    }
    if (!FindEntry(entries, "Link", "URL")) Report(path, "Link URL", "missing");
}

std::vector<std::string> TextChecker::Run()
{
    findings_.clear();
    const std::vector<PackFile> files = {
        {"tolvane.ini", {"console", "reporting"}},
        {"pellow.ini", {"news"}},
        {"live.ini", {"replacer"}},
    };
    std::vector<std::string> languages;
    for (const auto& item : fs::directory_iterator(fs::path(root_) / "lang")) {
        if (item.is_directory()) languages.push_back(item.path().filename().string());
    }
    std::sort(languages.begin(), languages.end());
    // The help check takes its page list from the English pack, so without that folder the run
    // ends with this single finding.
    if (std::find(languages.begin(), languages.end(), "en") == languages.end()) {
        Report(root_ + "/lang/en", "", "the English pack is missing");
        return findings_;
    }
    for (const std::string& language : languages) {
        for (const PackFile& file : files) CheckTextFile(language, file);
        CheckHelpFile(language);
        CheckNewsFile(language);
    }
    return findings_;
}
