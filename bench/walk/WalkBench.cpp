// walk_bench.exe: the replacer's walk for pending files over a tree of 20,000
// files that holds none, against one bare recursive file search of that tree.
#include <windows.h>
#include <string>
#include "BenchFolder.h"
#include "FigureRecord.h"
#include "FileTree.h"
#include "PendingFileReplacer.h"
#include "Samples.h"
#include "Stopwatch.h"

namespace {

// The least any walk of the tree does: one search per folder, descending into
// every subfolder. Answers the number of files seen.
int BareWalk(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int files = 0;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            ++files;
        else if (found.cFileName[0] != '.')
            files += BareWalk(folder + "\\" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

}  // namespace

int main()
{
    const char* name = "replacer pending-file walk, 20,000 files vs bare FindFirstFile walk";
    const BenchFolder folder("walk");
    const FileTree tree(folder.Path() + "tree", 20, 10, 100);
    if (!folder.Ready() || !tree.Ensure()) {
        FigureRecord::PrintMissing(name, "tree not made");
        return 1;
    }
    PendingFileReplacer replacer(true);
    // Both walks once unmeasured, so both start from the same warm caches.
    int seen = BareWalk(tree.Root());
    replacer.ReplacePendingFiles(tree.Root().c_str());

    Samples bare;
    Samples ours;
    int scheduled = 0;
    for (int round = 0; round < 7; ++round) {
        Stopwatch clock;
        seen = BareWalk(tree.Root());
        bare.Add(clock.ElapsedMs());
        clock.Restart();
        scheduled |= replacer.ReplacePendingFiles(tree.Root().c_str());
        ours.Add(clock.ElapsedMs());
    }
    if (seen != tree.Files() || scheduled != 0) {
        FigureRecord::PrintMissing(name, "the tree is not what was made");
        return 1;
    }
    FigureRecord::Note("walk tree: %d files in %d folders", tree.Files(), tree.Folders());
    FigureRecord::Print(name, ours, bare, "ms", "ratio<=1.2");
    return 0;
}
