// Checks of the built modules that need no Windows process, so they run on every
// machine: each shipped module of the product, and the installer with the
// uninstaller it carries, imports only functions that both Windows 98 and
// Windows NT 4.0 export; shipped modules carry no symbols or debug data and
// every one is stamped with the build's product name and version.
// Arguments: the product's bin folder, then optionally the bin folder of another
// build of the same sources (the x86_64 test build), whose modules must read too.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "PeImage.h"

namespace {

std::string g_productFolder;
std::string g_otherFolder;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// The lines of a list the build writes into its bin folder.
std::vector<std::string> ListedModules(const std::string& folder, const std::string& list)
{
    std::ifstream manifest(folder + "/" + list);
    std::vector<std::string> names;
    for (std::string line; std::getline(manifest, line);) {
        if (!line.empty())
            names.push_back(line);
    }
    return names;
}

std::vector<std::string> ShippedModules(const std::string& folder)
{
    return ListedModules(folder, "shipped-modules.txt");
}

// The installer and the uninstaller it writes; empty where makensis is missing.
std::vector<std::string> InstallerModules(const std::string& folder)
{
    return ListedModules(folder, "installer-modules.txt");
}

// The reviewed list: "[library]" headers, then function names, "#" comments.
std::map<std::string, std::set<std::string>> ReviewedImports()
{
    std::ifstream file(IMPORT_FLOOR_LIST);
    std::map<std::string, std::set<std::string>> reviewed;
    std::string library;
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (word.front() == '[' && word.back() == ']')
                library = Lower(word.substr(1, word.size() - 2));
            else
                reviewed[library].insert(word);
        }
    }
    return reviewed;
}

// Every import of `image` that is neither on the reviewed list nor one of our own modules.
std::vector<std::string> UnreviewedImports(const PeImage& image, const std::set<std::string>& ownModules)
{
    static const std::map<std::string, std::set<std::string>> reviewed = ReviewedImports();
    std::vector<std::string> unreviewed;
    for (const PeImage::Import& import : image.Imports()) {
        const std::string library = Lower(import.library);
        if (ownModules.count(library))
            continue;
        const auto functions = reviewed.find(library);
        if (import.function.empty())
            unreviewed.push_back(library + " ordinal " + std::to_string(import.ordinal));
        else if (functions == reviewed.end() || !functions->second.count(import.function))
            unreviewed.push_back(library + " " + import.function);
    }
    return unreviewed;
}

std::set<std::string> LowerSet(const std::vector<std::string>& names)
{
    std::set<std::string> lowered;
    for (const std::string& name : names)
        lowered.insert(Lower(name));
    return lowered;
}

// product-version.txt: the build's product name, then its version of four numbers.
struct ProductVersion {
    std::string product;
    std::string version;
};

ProductVersion BuildVersion(const std::string& folder)
{
    std::ifstream file(folder + "/product-version.txt");
    ProductVersion result;
    std::getline(file, result.product);
    std::getline(file, result.version);
    return result;
}

void ExpectImportsOnTheFloor(const std::string& folder, const std::vector<std::string>& modules,
                             const std::set<std::string>& own)
{
    for (const std::string& name : modules) {
        PeImage image;
        ASSERT_TRUE(image.Load(folder + "/" + name)) << name << ": " << image.Error();
        EXPECT_FALSE(image.IsPe32Plus()) << name << " is the product and must be a 32-bit module";
        for (const std::string& import : UnreviewedImports(image, own))
            ADD_FAILURE() << name << " imports " << import
                          << ", which is not on the reviewed list of functions that Windows 98 and NT 4.0 export";
    }
}

TEST(ModuleChecks, TheReviewedListIsReadable)
{
    const auto reviewed = ReviewedImports();
    ASSERT_TRUE(reviewed.count("kernel32.dll")) << IMPORT_FLOOR_LIST;
    EXPECT_TRUE(reviewed.at("kernel32.dll").count("CreateMutexA"));
    EXPECT_FALSE(reviewed.at("kernel32.dll").count("GetTickCount64"));
}

TEST(ModuleChecks, ShippedModulesImportOnlyWhatOldWindowsExports)
{
    const std::vector<std::string> modules = ShippedModules(g_productFolder);
    ASSERT_FALSE(modules.empty()) << "no shipped-modules.txt in " << g_productFolder;
    ExpectImportsOnTheFloor(g_productFolder, modules, LowerSet(modules));
}

TEST(ModuleChecks, ShippedModulesCarryNoSymbolsOrDebugData)
{
    for (const std::string& name : ShippedModules(g_productFolder)) {
        PeImage image;
        ASSERT_TRUE(image.Load(g_productFolder + "/" + name)) << name << ": " << image.Error();
        EXPECT_FALSE(image.HasSymbolTable()) << name;
        EXPECT_FALSE(image.HasDebugDirectory()) << name;
        for (const std::string& section : image.SectionNames())
            EXPECT_TRUE(section.rfind(".debug", 0) != 0 && section.rfind("/", 0) != 0) << name << ": " << section;
    }
}

TEST(ModuleChecks, ShippedModulesCarryTheBuildsVersion)
{
    const ProductVersion build = BuildVersion(g_productFolder);
    ASSERT_FALSE(build.product.empty()) << "no product-version.txt in " << g_productFolder;
    for (const std::string& name : ShippedModules(g_productFolder)) {
        PeImage image;
        ASSERT_TRUE(image.Load(g_productFolder + "/" + name)) << name << ": " << image.Error();
        const auto& texts = image.VersionTexts();
        ASSERT_FALSE(texts.empty()) << name << " has no version resource";
        EXPECT_EQ(build.product, texts.count("ProductName") ? texts.at("ProductName") : "") << name;
        EXPECT_EQ(build.version, texts.count("FileVersion") ? texts.at("FileVersion") : "") << name;
        EXPECT_EQ(build.version, texts.count("ProductVersion") ? texts.at("ProductVersion") : "") << name;
        EXPECT_NE("", texts.count("FileDescription") ? texts.at("FileDescription") : "") << name;
        EXPECT_EQ(Lower(name), Lower(texts.count("OriginalFilename") ? texts.at("OriginalFilename") : "")) << name;
    }
}

// The installer and its uninstaller are the first programs of the suite that a
// user runs: they must start on the same old systems.
TEST(ModuleChecks, InstallerAndUninstallerImportOnlyWhatOldWindowsExports)
{
    const std::vector<std::string> modules = InstallerModules(g_productFolder);
    if (modules.empty())
        GTEST_SKIP() << "needs makensis: no installer in " << g_productFolder;
    ExpectImportsOnTheFloor(g_productFolder, modules, {});
    const ProductVersion build = BuildVersion(g_productFolder);
    for (const std::string& name : modules) {
        PeImage image;
        ASSERT_TRUE(image.Load(g_productFolder + "/" + name)) << name << ": " << image.Error();
        const auto& texts = image.VersionTexts();
        EXPECT_EQ(build.product, texts.count("ProductName") ? texts.at("ProductName") : "") << name;
        EXPECT_EQ(build.version, texts.count("FileVersion") ? texts.at("FileVersion") : "") << name;
    }
}

// The console finds a plug-in's entry point by the plain name "process_data".
// On i686 a __stdcall function's own name is "process_data@8", and a plug-in
// linked without the kit's .def exports that name (or none): the console
// would then refuse it. Where 32-bit code cannot run, this reading is the only
// check of the i686 plug-ins.
TEST(ModuleChecks, ShippedPluginsExportProcessDataUndecorated)
{
    for (const std::string& folder : {g_productFolder, g_otherFolder}) {
        if (folder.empty())
            continue;
        std::set<std::string> plugins;
        for (const std::string& name : ShippedModules(folder)) {
            PeImage image;
            ASSERT_TRUE(image.Load(folder + "/" + name)) << name << ": " << image.Error();
            const std::vector<std::string>& exports = image.ExportNames();
            const bool entry = std::count(exports.begin(), exports.end(), "process_data") == 1;
            for (const std::string& exported : exports) {
                if (exported != "process_data" && exported.find("process_data") != std::string::npos)
                    ADD_FAILURE() << folder << "/" << name << " exports the decorated name " << exported;
            }
            if (entry)
                plugins.insert(Lower(name));
        }
        EXPECT_EQ((std::set<std::string>{"quarantine.dll", "scanner.dll", "updates.dll"}), plugins) << folder;
    }
}

// The check must be able to fail: the fixture imports a function of Windows Vista.
TEST(ModuleChecks, ANewerImportIsFound)
{
    for (const std::string& folder : {g_productFolder, g_otherFolder}) {
        if (folder.empty())
            continue;
        PeImage image;
        ASSERT_TRUE(image.Load(folder + "/newer_import_fixture.dll")) << folder << ": " << image.Error();
        const std::vector<std::string> unreviewed = UnreviewedImports(image, {});
        EXPECT_NE(unreviewed.end(), std::find(unreviewed.begin(), unreviewed.end(), "kernel32.dll GetTickCount64"))
            << folder;
    }
}

// The export reader must be able to tell the names apart: the fixture exports
// a plain C function and an entry point without the kit's .def.
TEST(ModuleChecks, ExportNamesAreReadAsTheTableSpellsThem)
{
    for (const std::string& folder : {g_productFolder, g_otherFolder}) {
        if (folder.empty())
            continue;
        PeImage image;
        ASSERT_TRUE(image.Load(folder + "/newer_import_fixture.dll")) << folder << ": " << image.Error();
        const std::set<std::string> names(image.ExportNames().begin(), image.ExportNames().end());
        const char* entry = image.IsPe32Plus() ? "process_data" : "process_data@8";
        EXPECT_EQ((std::set<std::string>{"NewerImportFixtureTicks", entry}), names) << folder;
    }
}

// The same reader takes the 64-bit modules of the test build.
TEST(ModuleChecks, ModulesOfTheOtherBuildRead)
{
    if (g_otherFolder.empty() || g_otherFolder == g_productFolder)
        GTEST_SKIP() << "no second build on this machine";
    const std::vector<std::string> modules = ShippedModules(g_otherFolder);
    ASSERT_FALSE(modules.empty());
    for (const std::string& name : modules) {
        PeImage image;
        ASSERT_TRUE(image.Load(g_otherFolder + "/" + name)) << name << ": " << image.Error();
        EXPECT_TRUE(image.IsPe32Plus()) << name;
        EXPECT_FALSE(image.Imports().empty()) << name;
    }
}

TEST(ModuleChecks, DamagedFilesAreRefused)
{
    const std::string path = testing::TempDir() + "/damaged-module.dll";
    for (const std::string& contents : {std::string(), std::string("MZ"), std::string(0x40, 'M') + "PE"}) {
        std::ofstream(path, std::ios::binary) << contents;
        PeImage image;
        EXPECT_FALSE(image.Load(path)) << contents.size();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: module_checks <product bin folder> [<other bin folder>]\n");
        return 2;
    }
    g_productFolder = argv[1];
    g_otherFolder = argc > 2 ? argv[2] : "";
    return RUN_ALL_TESTS();
}
