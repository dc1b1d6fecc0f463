// The replacer's rules on path texts with hostile names and buffers that fit
// exactly, too small or not at all: joins, pending-file targets, the product
// folder test, lower-casing and the names never started again. Buffers are
// allocated at their exact size, so a write past them is caught.
//
// The input: one byte for the buffer size, then the folder and the name,
// separated by the first NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "PathInside.h"
#include "ReplacerPath.h"

namespace {

void Check(bool holds)
{
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 2048) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = rest.find('\0');
    const std::string folder = rest.substr(0, split);
    const std::string name = split == std::string::npos ? std::string() : rest.substr(split + 1);
    if (name.find('\0') != std::string::npos) return 0;
    // Sizes around the path limit as well as tiny ones.
    const size_t room = data[0] < 128 ? data[0] : ReplacerPath::kMaxPath - 128 + data[0];

    std::unique_ptr<char[]> out(new char[room ? room : 1]);
    const bool joined = ReplacerPath::Join(folder.c_str(), name.c_str(), out.get(), room);
    if (joined) Check(std::string(out.get()) == folder + "\\" + name);
    else if (room > 0) Check(out[0] == '\0');

    const std::string pending = folder + name;
    std::unique_ptr<char[]> target(new char[room ? room : 1]);
    if (ReplacerPath::TargetOfPending(pending.c_str(), target.get(), room)) {
        // The pending path cut at its last dot, which lies in the file name.
        const size_t length = std::strlen(target.get());
        Check(pending.compare(0, length, target.get()) == 0);
        Check(pending[length] == '.');
        Check(pending.find_first_of(".\\", length + 1) == std::string::npos);
        Check(length > 0 && pending[length - 1] != '\\');
    }

    if (PathInside::Check(name, folder, nullptr)) {
        std::string canonicalName, canonicalFolder;
        Check(PathInside::Canonical(name, true, &canonicalName) && PathInside::Canonical(folder, true, &canonicalFolder));
        Check(canonicalName.size() > canonicalFolder.size());
        // However many backslashes end the folder, it still holds the file; its own folder never does.
        Check(PathInside::Check(name, folder + "\\\\\\", nullptr));
        Check(!PathInside::Check(folder, name, nullptr));
    }

    std::string lower = name;
    ReplacerPath::ToLower(&lower[0]);
    Check(lower.size() == name.size());
    Check(ReplacerPath::IsNeverRestarted(name.c_str()) == ReplacerPath::IsNeverRestarted(lower.c_str()));
    Check(ReplacerPath::TrimTrailingBackslashes(folder).size() <= folder.size());
    return 0;
}
