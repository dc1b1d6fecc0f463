// Pending-file replacement in scratch folder trees, with targets locked by this
// process, the platform's delayed renames and the Windows 9x rename list.
#include <gtest/gtest.h>
#include <windows.h>
#include <list>
#include <string>
#include <vector>
#include "FaultyFileCalls.h"
#include "FileSecurity.h"
#include "LongPathFiles.h"
#include "PendingFileReplacer.h"
#include "PendingOwner.h"
#include "ProfileFile.h"
#include "RegistryValueGuard.h"
#include "ScopedHandle.h"
#include "ScratchFolder.h"
#include "TraceCapture.h"
#include "WindowsFileGuard.h"

namespace {

// The value PendingFileRenameOperations below this key holds the renames Windows carries out at
// its next start. It belongs to the whole machine, so tests that check it hold a guard on it while
// they run.
const char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";

bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && lstrcmpiA(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

// The platform stores a delayed rename as the source followed by the target.
bool HasRenamePair(const std::vector<std::string>& operations, const std::string& source, const std::string& target)
{
    // Writing the bound as i + 1 < size() keeps an empty list from wrapping around, as size() - 1
    // would. The step is one entry, not two, so a pair is found wherever it begins.
    for (size_t i = 0; i + 1 < operations.size(); ++i) {
        if (EndsWithNoCase(operations[i], source) && EndsWithNoCase(operations[i + 1], target))
            return true;
    }
    return false;
}

class PendingFileReplacerTest : public ::testing::Test {
protected:
    // Writes a file below the scratch root, creating its folders.
    void Put(const std::string& relative, const std::string& bytes)
    {
        // Creates one folder for each backslash: "one\two\three\deep.dll" gives "one", then
        // "one\two", then "one\two\three". Results are ignored because a folder may exist from an
        // earlier call; a real failure shows in the write that follows.
        for (size_t slash = relative.find('\\'); slash != std::string::npos; slash = relative.find('\\', slash + 1))
            CreateDirectoryA(scratch_.File(relative.substr(0, slash)).c_str(), nullptr);
        // A failed assertion in a helper leaves the helper alone, not the test that called it, so
        // the test goes on with the failure recorded.
        ASSERT_TRUE(scratch_.Write(relative, bytes)) << relative;
    }
    std::string Read(const std::string& relative) const { return scratch_.Read(relative); }
    // True for folders as well as files, since it asks for nothing but attributes.
    bool Exists(const std::string& relative) const
    {
        return GetFileAttributesA(scratch_.File(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // Opens a file without sharing, as a running program holds its own files.
    HANDLE Lock(const std::string& relative) const
    {
        // A share mode of 0 makes later attempts to open, delete or rename the file fail with a
        // sharing violation for as long as the handle is open. The caller owns the handle and must
        // check it, because a failed open returns INVALID_HANDLE_VALUE and would leave nothing
        // locked.
        return CreateFileA(scratch_.File(relative).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // The scratch path ends with a backslash. It is cut off here so that joining a name with "\\"
    // gives the same text as the replacer's trace lines and directory list.
    std::string Root() const { return scratch_.Path().substr(0, scratch_.Path().size() - 1); }

    ScratchFolder scratch_{"pending"};
};

TEST(PendingFileWalk, EntryUseFollowsAttributesAndName)
{
    using Use = PendingFileReplacer::EntryUse;
    const DWORD folder = FILE_ATTRIBUTE_DIRECTORY;
    const DWORD link = FILE_ATTRIBUTE_REPARSE_POINT;
    struct Case {
        DWORD attributes;
        const char* name;
        Use use;
    };
    // The rows also fix which rule wins when several apply: a leading dot beats a link
    // (".hidden"), a link beats the pending suffix ("x.zelpnd"), and being a folder beats the
    // suffix ("engine.dll.zelpnd").
    const Case cases[] = {
        {FILE_ATTRIBUTE_NORMAL, "tolvane.exe.zelpnd", Use::Pending},
        {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, "A.DLL.ZELPND", Use::Pending},
        {FILE_ATTRIBUTE_NORMAL, "tolvane.exe", Use::Ignore},
        {folder, "plugins", Use::Descend},
        {folder | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, "drivers", Use::Descend},
        {folder, "engine.dll.zelpnd", Use::Descend},
        {folder, ".", Use::Ignore},
        {folder, "..", Use::Ignore},
        {folder, ".cache", Use::Ignore},
        // Junctions, symbolic links and mount points are never entered.
        {folder | link, "loop", Use::LinkedFolder},
        {folder | link | FILE_ATTRIBUTE_HIDDEN, "Tasks", Use::LinkedFolder},
        {folder | link, "x.zelpnd", Use::LinkedFolder},
        {folder | link, ".hidden", Use::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.use, PendingFileReplacer::UseOf(c.attributes, c.name)) << c.name << " " << c.attributes;
}

// Pending names whose target would be the folder itself or its parent.
TEST_F(PendingFileReplacerTest, PendingNamesOfDotsAloneAreLeftAlone)
{
    // Taking the seven characters of ".zelpnd" off "..zelpnd" leaves ".", and off "...zelpnd"
    // leaves "..", so neither names a file that could be replaced.
    Put("..zelpnd", "one");
    Put("sub\\...zelpnd", "two");
    Put("sub\\a.zelpnd", "three");
    TraceCapture trace;
    PendingFileReplacer replacer(true);
    // Files left alone for want of a target name do not ask for a restart, and they do not stop
    // the walk: "sub\a.zelpnd" lies in the same folder as one of them and is still moved.
    EXPECT_EQ(0, replacer.ReplacePendingFiles(Root().c_str()));
    EXPECT_EQ("one", Read("..zelpnd"));
    EXPECT_EQ("two", Read("sub\\...zelpnd"));
    EXPECT_EQ("three", Read("sub\\a"));
    EXPECT_TRUE(trace.HasLine("FERNIX: " + Root() + "\\..zelpnd has no target name, left alone")) << trace.Text();
    EXPECT_TRUE(trace.HasLine("FERNIX: " + Root() + "\\sub\\...zelpnd has no target name, left alone"));
    // No delayed rename may be asked for either, or the next start of Windows would try what the
    // walk refused.
    EXPECT_EQ(std::string::npos, trace.Text().find("MoveFileEx"));
}

TEST_F(PendingFileReplacerTest, ReplacesEveryPendingFileOfTheTreeExceptInDotFolders)
{
    Put("tolvane.exe", "old console");
    Put("tolvane.exe.zelpnd", "new console");
    // Just the last suffix comes off: the target is "a.b.c", and the check for "a.b" below catches
    // a name cut at the wrong dot. "readme.zelpnd.txt" has the suffix in the middle and must stay
    // as it is.
    Put("a.b.c.zelpnd", "new abc");
    Put("SETUP.INI.ZELPND", "new setup");
    Put("readme.zelpnd.txt", "not pending");
    Put("one\\two\\three\\deep.dll", "old deep");
    Put("one\\two\\three\\deep.dll.zelpnd", "new deep");
    Put(".cache\\hidden.dll.zelpnd", "new hidden");
    Put("one\\.svn\\inner.dll.zelpnd", "new inner");

    PendingFileReplacer replacer(true);
    EXPECT_EQ(0, replacer.ReplacePendingFiles(Root().c_str()));

    EXPECT_EQ("new console", Read("tolvane.exe"));
    EXPECT_FALSE(Exists("tolvane.exe.zelpnd"));
    EXPECT_EQ("new abc", Read("a.b.c"));
    EXPECT_FALSE(Exists("a.b"));
    EXPECT_FALSE(Exists("a.b.c.zelpnd"));
    EXPECT_EQ("new setup", Read("SETUP.INI"));
    EXPECT_EQ("not pending", Read("readme.zelpnd.txt"));
    EXPECT_FALSE(Exists("readme"));
    EXPECT_EQ("new deep", Read("one\\two\\three\\deep.dll"));
    EXPECT_FALSE(Exists("one\\two\\three\\deep.dll.zelpnd"));
    // Folders whose names start with a dot are not searched.
    EXPECT_TRUE(Exists(".cache\\hidden.dll.zelpnd"));
    EXPECT_FALSE(Exists(".cache\\hidden.dll"));
    EXPECT_TRUE(Exists("one\\.svn\\inner.dll.zelpnd"));
    EXPECT_FALSE(Exists("one\\.svn\\inner.dll"));
}

TEST_F(PendingFileReplacerTest, LockedTargetOnNtIsLeftToTheNextStartOfWindows)
{
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
    Put("engine.dll", "old engine");
    Put("engine.dll.zelpnd", "new engine");
    Put("sub\\free.dll", "old free");
    Put("sub\\free.dll.zelpnd", "new free");
    // The lock is taken after both files are written, because the handle shares nothing and would
    // keep Put from writing the target.
    ScopedHandle lock(Lock("engine.dll"));
    ASSERT_TRUE(lock.IsValid());

    TraceCapture trace;
    PendingFileReplacer replacer(true);
    // The result 1 says that a restart is needed; it is not a count of waiting files, as the walk
    // with six locked targets further down also returns 1.
    EXPECT_EQ(1, replacer.ReplacePendingFiles(Root().c_str()));

    const std::string source = scratch_.File("engine.dll.zelpnd");
    const std::string target = scratch_.File("engine.dll");
    EXPECT_TRUE(trace.HasLine("FERNIX: MoveFileEx(" + source + ", " + target + ")")) << trace.Text();
    EXPECT_TRUE(HasRenamePair(renames.ReadMultiString(), source, target));
    // The pending file has to stay on disk, since the delayed rename needs it as its source.
    EXPECT_TRUE(Exists("engine.dll.zelpnd"));
    // One locked target does not stop the others.
    EXPECT_EQ("new free", Read("sub\\free.dll"));
    EXPECT_FALSE(Exists("sub\\free.dll.zelpnd"));
}

// Sources of the pending files in the order the walk must take them: those of a
// folder in the order the file system lists them, then each subfolder's tree in
// listing order, folders starting with a dot left out.
std::vector<std::string> ListingOrder(const std::string& folder)
{
    std::vector<std::string> pending;
    // Subfolders are collected during the listing and entered after it, which puts the files of a
    // folder ahead of everything below it, even when the file system lists a subfolder first.
    std::vector<std::string> subfolders;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return pending;
    do {
        const std::string path = folder + "\\" + found.cFileName;
        // The folder test comes before the suffix test, so a folder whose name ends in ".zelpnd"
        // counts as a folder to enter and not as a pending file.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // This also drops "." and "..", without which the recursion would not end.
            if (found.cFileName[0] != '.')
                subfolders.push_back(path);
        } else if (EndsWithNoCase(path, ".zelpnd")) {
            pending.push_back(path);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    for (const std::string& subfolder : subfolders) {
        const std::vector<std::string> inner = ListingOrder(subfolder);
        pending.insert(pending.end(), inner.begin(), inner.end());
    }
    return pending;
}

// Takes the text between the opening and the first ", " of each traced move, in trace order:
// "FERNIX: MoveFileEx(C:\t\b.dll.zelpnd, C:\t\b.dll)" gives "C:\t\b.dll.zelpnd". A scratch path
// that itself contained ", " would be cut short.
std::vector<std::string> TracedMoveSources(const std::string& trace)
{
    std::vector<std::string> sources;
    const std::string opening = "FERNIX: MoveFileEx(";
    for (size_t at = trace.find(opening); at != std::string::npos; at = trace.find(opening, at + 1)) {
        const size_t begin = at + opening.size();
        sources.push_back(trace.substr(begin, trace.find(", ", begin) - begin));
    }
    return sources;
}

TEST_F(PendingFileReplacerTest, FilesOfAFolderGoBeforeItsSubfoldersDepthFirst)
{
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
    // Every target locked, so the trace names every pending file in the order taken.
    const std::vector<std::string> targets = {"b.dll", "a.dll", "sub1\\c.dll", "sub1\\deep\\d.dll",
                                              "sub1\\z.dll", "sub2\\e.dll", ".hidden\\h.dll"};
    // A list builds each handle in place and does not move it when it grows, as a vector would.
    // The locks stay held until the test ends, past the walk.
    std::list<ScopedHandle> locks;
    for (const std::string& target : targets) {
        Put(target, "old");
        Put(target + ".zelpnd", "new");
        locks.emplace_back(Lock(target));
        ASSERT_TRUE(locks.back().IsValid()) << target;
    }
    Put("sub2\\notes.txt", "not pending");
    const std::vector<std::string> expected = ListingOrder(Root());
    // Seven targets were written, and the one in ".hidden" is left out, which makes six. The check
    // also keeps the comparison at the end from passing on two empty lists.
    ASSERT_EQ(6u, expected.size());

    TraceCapture trace;
    PendingFileReplacer replacer(true);
    EXPECT_EQ(1, replacer.ReplacePendingFiles(Root().c_str()));

    EXPECT_EQ(expected, TracedMoveSources(trace.Text())) << trace.Text();
}

TEST_F(PendingFileReplacerTest, LockedTargetOnWindows9xGoesToTheRenameList)
{
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
    WindowsFileGuard renameList("qxinit.ini");
    Put("engine.dll", "old engine");
    Put("engine.dll.zelpnd", "new engine");
    ScopedHandle lock(Lock("engine.dll"));
    ASSERT_TRUE(lock.IsValid());
    // The machine may already have delayed renames waiting, so the test compares the value before
    // and after instead of expecting it to be empty.
    const std::vector<std::string> operationsBefore = renames.ReadMultiString();

    TraceCapture trace;
    // The flag, not the system the test runs on, chooses between the two ways of replacing, so the
    // Windows 9x way can be tried on NT as well.
    PendingFileReplacer replacer(false);
    EXPECT_EQ(1, replacer.ReplacePendingFiles(Root().c_str()));

    const std::string source = scratch_.File("engine.dll.zelpnd");
    char listed[MAX_PATH] = "";
    // In the section "rename" the pending file is the key and its target the value. The default is
    // an empty text, so a missing entry fails the comparison below.
    GetPrivateProfileStringA("rename", source.c_str(), "", listed, MAX_PATH, renameList.Path().c_str());
    EXPECT_EQ(scratch_.File("engine.dll"), listed);
    EXPECT_EQ(operationsBefore, renames.ReadMultiString());
    EXPECT_EQ(std::string::npos, trace.Text().find("MoveFileEx"));
}

// The pending file itself cannot be moved yet (the updater still holds it):
// the old target must stay in place until the replacement happens.
TEST_F(PendingFileReplacerTest, PendingFileThatCannotMoveNeverLeavesItsTargetMissing)
{
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
    Put("engine.dll", "old engine");
    Put("engine.dll.zelpnd", "new engine");
    // Here the source is locked and the target is free. A replacer that deleted the target first
    // would succeed in that and then fail to move, leaving no file under the target's name.
    ScopedHandle lock(Lock("engine.dll.zelpnd"));
    ASSERT_TRUE(lock.IsValid());

    PendingFileReplacer replacer(true);
    EXPECT_EQ(1, replacer.ReplacePendingFiles(Root().c_str()));
    EXPECT_EQ("old engine", Read("engine.dll"));
    EXPECT_TRUE(HasRenamePair(renames.ReadMultiString(), scratch_.File("engine.dll.zelpnd"),
                              scratch_.File("engine.dll")));
}

// Windows 9x can only delete and then move: a move that fails after the delete
// is on the rename list, so the replacement is never lost.
TEST_F(PendingFileReplacerTest, OnWindows9xAMoveThatFailsAfterTheDeleteIsOnTheRenameList)
{
    WindowsFileGuard renameList("qxinit.ini");
    Put("engine.dll", "old engine");
    Put("engine.dll.zelpnd", "new engine");
    ScopedHandle lock(Lock("engine.dll.zelpnd"));
    ASSERT_TRUE(lock.IsValid());

    PendingFileReplacer replacer(false);
    EXPECT_EQ(1, replacer.ReplacePendingFiles(Root().c_str()));
    const std::string source = scratch_.File("engine.dll.zelpnd");
    char listed[MAX_PATH] = "";
    GetPrivateProfileStringA("rename", source.c_str(), "", listed, MAX_PATH, renameList.Path().c_str());
    // Whether the old target still exists is not checked, because on this path the delete may have
    // gone through before the move failed.
    EXPECT_EQ(scratch_.File("engine.dll"), listed);
}

// The replacing move fails with each error the platform gives: the old target
// stays whole, the replacement is left to the next start of Windows, and the
// walk says a restart is needed. On Windows 9x the delete may already have
// taken the target; the rename list then still brings the new file.
TEST_F(PendingFileReplacerTest, AMoveTheSystemRefusesIsLeftToTheNextStart)
{
    const FileCalls::Error errors[] = {FileCalls::Error::AccessDenied, FileCalls::Error::SharingViolation,
                                       FileCalls::Error::DiskFull, FileCalls::Error::NotFound};
    for (const bool windowsNt : {true, false}) {
        for (const FileCalls::Error error : errors) {
            SCOPED_TRACE(std::string(windowsNt ? "Windows NT" : "Windows 9x") + ", error " +
                         std::to_string(static_cast<int>(error)));
            RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
            WindowsFileGuard renameList("qxinit.ini");
            // Both files are written again for each error, since a pass in the Windows 9x way can
            // delete the target before its move fails.
            Put("engine.dll", "old engine");
            Put("engine.dll.zelpnd", "new engine");
            FaultyFileCalls faulty;
            // The move is the first call on NT; on 9x the delete goes first.
            faulty.FailAt(windowsNt ? 1 : 2, error);
            // Install hands back the calls that were in place. They are put back right after the
            // walk, before the checks, so that nothing goes through the faulty object by then and
            // no pointer to it outlives the pass.
            FileCalls* previous = FileCalls::Install(&faulty);
            PendingFileReplacer replacer(windowsNt);
            const int result = replacer.ReplacePendingFiles(Root().c_str());
            FileCalls::Install(previous);

            EXPECT_EQ(1, result) << faulty.Log();
            // Holds for both systems: the new file must survive a refused move, as the delayed
            // rename or the rename list has nothing else to bring.
            EXPECT_EQ("new engine", Read("engine.dll.zelpnd"));
            const std::string source = scratch_.File("engine.dll.zelpnd");
            if (windowsNt) {
                EXPECT_EQ("old engine", Read("engine.dll"));
                EXPECT_TRUE(HasRenamePair(renames.ReadMultiString(), source, scratch_.File("engine.dll")));
            } else {
                char listed[MAX_PATH] = "";
                GetPrivateProfileStringA("rename", source.c_str(), "", listed, MAX_PATH, renameList.Path().c_str());
                EXPECT_EQ(scratch_.File("engine.dll"), listed);
            }
        }
    }
}

TEST_F(PendingFileReplacerTest, FolderNamedLikeAPendingFileIsNoPendingFile)
{
    for (const bool windowsNt : {true, false}) {
        SCOPED_TRACE(windowsNt ? "Windows NT" : "Windows 9x");
        WindowsFileGuard renameList("qxinit.ini");
        // "data" is what the folder "data.zelpnd" would replace if it were mistaken for a pending
        // file, so its content shows whether that happened.
        Put("data", "old data");
        Put("data.zelpnd\\inner.txt", "inside the folder");
        Put("data.zelpnd\\inner.dll.zelpnd", "new inner");

        PendingFileReplacer replacer(windowsNt);
        EXPECT_EQ(0, replacer.ReplacePendingFiles(Root().c_str()));
        EXPECT_EQ("old data", Read("data"));
        EXPECT_EQ("inside the folder", Read("data.zelpnd\\inner.txt"));
        // The folder is still searched like any other.
        EXPECT_EQ("new inner", Read("data.zelpnd\\inner.dll"));
        // Without this the second pass would find "new inner" left by the first and pass its check
        // even if the replacer did nothing.
        ASSERT_TRUE(DeleteFileA(scratch_.File("data.zelpnd\\inner.dll").c_str()));
    }
}

TEST_F(PendingFileReplacerTest, PathsThatDoNotFitIn260CharactersAreSkipped)
{
    // A folder of 245 characters: "ok.zelpnd" still fits beside it, longer names
    // do not, and of its subfolders one leaves room for the search pattern
    // (250 characters) and one does not (251).
    const std::string folder = Root() + "\\" + std::string(245 - Root().size() - 1, 'f');
    // The root, one backslash and the filling of "f" add up to 245. The subtraction is unsigned,
    // so the root may have at most 244 characters; a longer one would wrap to a huge count.
    ASSERT_EQ(245u, folder.size());
    // The scratch folder's own clean-up cannot reach paths this long.
    struct LongTree {
        std::string root;
        // The object is set up before the first folder is created, so the tree is removed even
        // when an assertion ends the test early. It also goes before the fixture's scratch folder,
        // which is destroyed after the test body.
        ~LongTree() { LongPathFiles::RemoveTree(root); }
    } longTree{folder};
    // 245 characters, a backslash and a name of 32 make 278, well over the limit, while
    // "ok.zelpnd" with its 9 comes to 255.
    const std::string longName = folder + "\\a-name-that-overflows.dll.zelpnd";
    const std::string fitting = folder + "\\" + std::string(4, 's');
    const std::string tooDeep = fitting + "\\pp.zelpnd";
    const std::string noPattern = folder + "\\" + std::string(5, 't');
    // The exact boundary: 250 + 1 + 9 = 260 characters, which leaves no room in a MAX_PATH buffer
    // for the closing zero.
    ASSERT_EQ(260u, tooDeep.size());
    ASSERT_EQ(251u, noPattern.size());
    ASSERT_TRUE(LongPathFiles::CreateFolder(folder));
    ASSERT_TRUE(LongPathFiles::CreateFolder(fitting));
    ASSERT_TRUE(LongPathFiles::CreateFolder(noPattern));
    ASSERT_TRUE(LongPathFiles::Write(folder + "\\ok.zelpnd", "new ok"));
    ASSERT_TRUE(LongPathFiles::Write(longName, "new long"));
    ASSERT_TRUE(LongPathFiles::Write(tooDeep, "new deep"));
    ASSERT_TRUE(LongPathFiles::Write(noPattern + "\\q.zelpnd", "new q"));

    TraceCapture trace;
    PendingFileReplacer replacer(true);
    // Skipped paths do not ask for a restart, since another start of Windows would not make them
    // shorter.
    EXPECT_EQ(0, replacer.ReplacePendingFiles(Root().c_str()));

    EXPECT_TRUE(LongPathFiles::Exists(folder + "\\ok"));
    EXPECT_TRUE(LongPathFiles::Exists(longName));
    EXPECT_FALSE(LongPathFiles::Exists(folder + "\\a-name-that-overflows.dll"));
    EXPECT_TRUE(LongPathFiles::Exists(tooDeep));
    EXPECT_TRUE(LongPathFiles::Exists(noPattern + "\\q.zelpnd"));
    EXPECT_FALSE(LongPathFiles::Exists(noPattern + "\\q"));
    EXPECT_TRUE(trace.HasLine("FERNIX: path too long, skipped: " + folder + "\\a-name-that-overflows.dll.zelpnd"))
        << trace.Text();
    EXPECT_TRUE(trace.HasLine("FERNIX: path too long, skipped: " + tooDeep));
    // A folder that cannot be searched has its own trace line; the file inside it is not named,
    // because the walk does not get to see it.
    EXPECT_TRUE(trace.HasLine("FERNIX: folder path too long, skipped: " + noPattern));
}

TEST_F(PendingFileReplacerTest, AllPendingCoversTheSystemDirectoryAndEveryProductFolder)
{
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
    char systemDirectory[MAX_PATH] = "";
    GetSystemDirectoryA(systemDirectory, MAX_PATH);
    // The process id keeps test runs that overlap from using the same file in the shared system
    // directory.
    const std::string systemTarget = std::string(systemDirectory) + "\\haldrex-test-" +
                                     std::to_string(GetCurrentProcessId()) + ".dat";
    struct SystemFiles {
        std::string target;
        // These files lie outside the scratch folder and need their own clean-up. Either may be
        // missing by then, depending on how far the test came, and deleting a missing file merely
        // fails.
        ~SystemFiles()
        {
            DeleteFileA(target.c_str());
            DeleteFileA((target + ".zelpnd").c_str());
        }
    } systemFiles{systemTarget};
    {
        // Process ids are used again, so a run that was cut off may have left a target of this
        // name, which would upset the checks that it is absent.
        DeleteFileA(systemTarget.c_str());
        HANDLE file = CreateFileA((systemTarget + ".zelpnd").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
    }
    Put("prodA\\engine.dll", "old engine");
    Put("prodA\\engine.dll.zelpnd", "new engine");
    Put("prod B\\plugins\\scan.dll.zelpnd", "new scan");
    // Both paths are quoted, and the second also has a space and a trailing backslash. The
    // expected list below has them without quotes and without that backslash.
    Put("live.ini", "[Settings]\r\nProducts=2\r\nPathToProd0=\"" + Root() + "\\prodA\"\r\nPathToProd1=\"" +
                        Root() + "\\prod B\\\"\r\n");
    ProfilePtr settings(ProfileFile::Load(scratch_.File("live.ini").c_str()));
    ASSERT_TRUE(settings);
    ScopedHandle lock(Lock("prodA\\engine.dll"));
    ASSERT_TRUE(lock.IsValid());

    TraceCapture trace;
    PendingFileReplacer replacer(true);
    replacer.BuildDirectoryList(settings.get());
    // The system directory comes first and the products follow in the order of their numbers.
    // ProductFolders leaves the system directory out, hence the begin() + 1 below.
    const std::vector<std::string> expected = {systemDirectory, Root() + "\\prodA", Root() + "\\prod B"};
    EXPECT_EQ(expected, replacer.Directories());
    EXPECT_EQ(std::vector<std::string>(expected.begin() + 1, expected.end()), replacer.ProductFolders());
    // The locked "prodA\engine.dll" accounts for a result other than 0.
    EXPECT_NE(0, replacer.ReplaceAllPending());

    // In the system directory only what an administrator owns is taken; under
    // Wine the file belongs to the user who runs the test.
    std::string owner;
    // The checks that follow rest on this owner not counting as an administrator. Were it one, the
    // pending file would be taken and the trace line would be missing.
    ASSERT_TRUE(FileSecurity::Owner(systemTarget + ".zelpnd", &owner));
    EXPECT_FALSE(PendingOwner::IsAdministrator(owner)) << owner;
    EXPECT_TRUE(trace.HasLine("FERNIX: " + systemTarget + ".zelpnd is owned by " + owner +
                              ", not by an administrator: " + systemTarget + ".zelpnd left alone"))
        << trace.Text();
    EXPECT_TRUE(GetFileAttributesA(systemTarget.c_str()) == INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(GetFileAttributesA((systemTarget + ".zelpnd").c_str()) != INVALID_FILE_ATTRIBUTES);
    // Windows 9x keeps no owners: there the walk takes it as before.
    PendingFileReplacer old(false);
    // This runs after the NT checks on purpose: it uses the very file that was just refused, and
    // moving it earlier would leave nothing to refuse.
    old.BuildDirectoryList(settings.get());
    EXPECT_EQ(0, old.ReplacePendingFiles(systemDirectory));
    EXPECT_TRUE(GetFileAttributesA(systemTarget.c_str()) != INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(GetFileAttributesA((systemTarget + ".zelpnd").c_str()) == INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ("new scan", Read("prod B\\plugins\\scan.dll"));
    EXPECT_TRUE(HasRenamePair(renames.ReadMultiString(), scratch_.File("prodA\\engine.dll.zelpnd"),
                              scratch_.File("prodA\\engine.dll")));
}

// A product folder that is missing, or that everyone may write to, is not
// trusted: it is not searched and its programs are not acted on.
TEST_F(PendingFileReplacerTest, UntrustedProductFoldersAreNotSearched)
{
    Put("safe\\engine.dll.zelpnd", "new engine");
    Put("open\\engine.dll.zelpnd", "planted engine");
    SECURITY_DESCRIPTOR everyone;
    ASSERT_TRUE(InitializeSecurityDescriptor(&everyone, SECURITY_DESCRIPTOR_REVISION));
    // A descriptor with its DACL marked present but given as null grants everyone full access. An
    // empty list would do the opposite and deny everyone.
    ASSERT_TRUE(SetSecurityDescriptorDacl(&everyone, TRUE, nullptr, FALSE));
    ASSERT_TRUE(SetFileSecurityA(scratch_.File("open").c_str(), DACL_SECURITY_INFORMATION, &everyone));
    // The paths have no quotes here, unlike in the test above, so both spellings are covered. The
    // folder "gone" is named but not created.
    Put("live.ini", "[Settings]\r\nProducts=3\r\nPathToProd0=" + Root() + "\\safe\r\nPathToProd1=" + Root() +
                        "\\gone\r\nPathToProd2=" + Root() + "\\open\r\n");
    ProfilePtr settings(ProfileFile::Load(scratch_.File("live.ini").c_str()));
    ASSERT_TRUE(settings);

    TraceCapture trace;
    PendingFileReplacer replacer(true);
    replacer.BuildDirectoryList(settings.get());
    // The system directory and three products make four. Untrusted folders keep their place in the
    // list, so product n stands at index n + 1: PathToProd1 is asked about with Trusted(2).
    ASSERT_EQ(4, replacer.DirectoryCount());
    EXPECT_TRUE(replacer.Trusted(1));
    EXPECT_FALSE(replacer.Trusted(2));
    EXPECT_FALSE(replacer.Trusted(3));
    EXPECT_EQ(std::vector<std::string>{Root() + "\\safe"}, replacer.ProductFolders());
    EXPECT_TRUE(trace.HasLine("FERNIX: PathToProd1 " + Root() +
                              "\\gone is not trusted, missing: nothing in it is started, stopped or replaced"))
        << trace.Text();
    // Just the start of the line is compared, which leaves the wording of the reason open.
    EXPECT_NE(std::string::npos, trace.Text().find("FERNIX: PathToProd2 " + Root() + "\\open is not trusted, "));

    // Refusing a folder does not ask for a restart, and it does not keep the trusted folder beside
    // it from being served.
    EXPECT_EQ(0, replacer.ReplaceAllPending());
    EXPECT_EQ("new engine", Read("safe\\engine.dll"));
    EXPECT_EQ("planted engine", Read("open\\engine.dll.zelpnd"));
    EXPECT_EQ("", Read("open\\engine.dll"));
    EXPECT_TRUE(trace.HasLine("FERNIX: " + Root() + "\\open is not trusted, not searched"));
    // Windows 9x keeps no rights: only the missing folder is refused there.
    PendingFileReplacer old(false);
    old.BuildDirectoryList(settings.get());
    // "open" is back in the list because rights are not looked at in this mode, while "gone" stays
    // out. The list is built but not walked, so the pending file in "open" is left where it is.
    EXPECT_EQ((std::vector<std::string>{Root() + "\\safe", Root() + "\\open"}), old.ProductFolders());
}

}  // namespace
