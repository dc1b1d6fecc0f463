/*
 * Builds a scratch installation on disk, so that a test can start the replacer in folders of its
 * own. The constructor copies the program and its libraries, and WriteSettings then names the
 * product folder in live.ini, which the constructor does not create. Each run takes a trace file
 * from here.
 */
#include "ReplacerInstall.h"
#include <windows.h>

ReplacerInstall::ReplacerInstall(const std::string& exeName) : exeName_(exeName)
{
    program.CopyFromBuild("fernix.exe", exeName_);
    program.CopyFromBuild("framework.dll");
    program.CopyFromBuild("taskvue.dll");
}

void ReplacerInstall::WriteSettings(const std::string& settingsLines, const std::string& moreSections) const
{
    program.Write("live.ini", "[Settings]\r\nProducts=1\r\nPathToProd0=" + ProductFolder() + "\r\n" + settingsLines +
                                  moreSections);
}

bool ReplacerInstall::InstallConsole() const
{
    // Present only once the console waits for the services through it.
    program.CopyFromBuild("tethra.dll");
    return program.CopyFromBuild("tolvane.exe") &&
           program.Write("tolvane.ini", "[Settings]\r\nProduct=\"Replacer Test Console\"\r\nFirstTime=0\r\n");
}

std::string ReplacerInstall::InstallCopy(const ScratchFolder& folder, const std::string& buildName,
                                         const std::string& name) const
{
    return folder.CopyFromBuild(buildName, name) ? folder.File(name) : std::string();
}

bool ReplacerInstall::Put(const ScratchFolder& folder, const std::string& relative, const std::string& bytes)
{
    // Creates one level per backslash, outermost first, because CreateDirectoryA makes no missing
    // parents: "one\two\deep.dll" gives "one", then "one\two". A level that exists already only
    // makes its call fail, so the write alone decides the result.
    for (size_t slash = relative.find('\\'); slash != std::string::npos; slash = relative.find('\\', slash + 1))
        CreateDirectoryA(folder.File(relative.substr(0, slash)).c_str(), nullptr);
    return folder.Write(relative, bytes);
}

bool ReplacerInstall::Exists(const ScratchFolder& folder, const std::string& relative)
{
    return GetFileAttributesA(folder.File(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReplacerInstall::ProductFolder() const
{
    return product.Path().substr(0, product.Path().size() - 1);
}

std::string ReplacerInstall::NewTraceFile() const
{
    // The counter goes up before use, so the first file is trace1.txt and two runs of one
    // installation get different names.
    return traces_.File("trace" + std::to_string(++traceCount_) + ".txt");
}
