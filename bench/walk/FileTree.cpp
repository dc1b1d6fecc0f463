/*
 * Builds a tree of small files on disk and keeps it for later runs. The constructor only stores
 * the shape; Ensure does the disk work and must succeed before the tree is walked. It compares the
 * shape with the one in a marker file and returns early on a match.
 */
#include "FileTree.h"
#include <windows.h>
#include <cstdio>

namespace {

bool WriteSmallFile(const std::string& path)
{
    // CREATE_ALWAYS overwrites a file left by an unfinished run, so building again over a partial
    // tree works.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, "bench", 5, &written, nullptr);
    CloseHandle(file);
    return ok && written == 5;
}

}  // namespace

FileTree::FileTree(const std::string& root, int topFolders, int subfolders, int filesPerFolder)
    : root_(root), topFolders_(topFolders), subfolders_(subfolders), filesPerFolder_(filesPerFolder)
{
}

bool FileTree::Ensure() const
{
    // The marker beside the tree names its shape and is written last.
    char shape[64];
    std::snprintf(shape, sizeof shape, "%d %d %d", topFolders_, subfolders_, filesPerFolder_);
    const std::string marker = root_ + ".complete";
    char written[64] = "";
    GetPrivateProfileStringA("tree", "shape", "", written, sizeof written, marker.c_str());
    if (std::string(written) == shape)
        return true;

    // Folder results are not checked, since an existing folder also reports failure; a folder that
    // is really missing shows when a file in it cannot be written.
    CreateDirectoryA(root_.c_str(), nullptr);
    char name[MAX_PATH];
    for (int top = 0; top < topFolders_; ++top) {
        std::snprintf(name, sizeof name, "%s\\component%02d", root_.c_str(), top);
        const std::string topFolder = name;
        CreateDirectoryA(topFolder.c_str(), nullptr);
        for (int sub = 0; sub < subfolders_; ++sub) {
            std::snprintf(name, sizeof name, "%s\\part%02d", topFolder.c_str(), sub);
            const std::string folder = name;
            CreateDirectoryA(folder.c_str(), nullptr);
            for (int file = 0; file < filesPerFolder_; ++file) {
                // Top 3, sub 4 and file 7 give component03\part04\module007.dll.
                std::snprintf(name, sizeof name, "%s\\module%03d.dll", folder.c_str(), file);
                if (!WriteSmallFile(name))
                    return false;
            }
        }
    }
    // Reached only after every file was written, so a run that stopped earlier records no
    // completion for this shape.
    return WritePrivateProfileStringA("tree", "shape", shape, marker.c_str()) != FALSE;
}
