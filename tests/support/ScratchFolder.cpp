#include "ScratchFolder.h"
#include <windows.h>
#include <fstream>
#include <sstream>

std::string ScratchFolder::BuildFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\') + 1);
}

ScratchFolder::ScratchFolder(const std::string& name)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    std::string base = std::string(temp) + "haldrex-" + name + "-" + std::to_string(GetCurrentProcessId());
    for (int attempt = 0;; ++attempt) {
        std::string candidate = base + "-" + std::to_string(attempt);
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            path_ = candidate + "\\";
            break;
        }
    }
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

void ScratchFolder::RemoveTree(const std::string& path)
{
    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = folder + "\\" + name;
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

bool ScratchFolder::CopyFromBuild(const std::string& name, const std::string& targetName) const
{
    return CopyFileA((BuildFolder() + name).c_str(), File(targetName.empty() ? name : targetName).c_str(),
                     FALSE) != FALSE;
}

bool ScratchFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream file(File(name), std::ios::binary | std::ios::trunc);
    file << bytes;
    return file.good();
}

std::string ScratchFolder::Read(const std::string& name) const
{
    std::ifstream file(File(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> ScratchFolder::ReadLines(const std::string& name) const
{
    std::vector<std::string> lines;
    std::istringstream stream(Read(name));
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}
