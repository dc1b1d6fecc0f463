// The text checker as the test command runs it: "check_texts <source tree>" prints
// what is wrong with the language packs, one line per finding, and fails when
// there is anything.
#include <cstdio>

#include "TextChecker.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_texts <source tree>\n");
        return 2;
    }
    const std::vector<std::string> findings = TextChecker(argv[1]).Run();
    for (const std::string& finding : findings) std::printf("%s\n", finding.c_str());
    if (findings.empty()) std::printf("check_texts: every language pack is complete and sound\n");
    return findings.empty() ? 0 : 1;
}
