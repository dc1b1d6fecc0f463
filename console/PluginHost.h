#pragma once
#include <windows.h>
#include <memory>
#include <CIconButton.h>
#include <HaldrexPlugin.h>

class ProfileFile;

// One loaded plug-in, in loading order.
struct PluginRecord {
    HMODULE module = nullptr;
    CWnd* page = nullptr;                // the plug-in's, never freed here
    std::unique_ptr<CIconButton> tab;    // the console's
    PluginEntryFn entry = nullptr;       // none once the library is unloaded
    const char* caption = nullptr;       // as the plug-in answered command 2
};

// The plug-ins of the main window: loads the libraries the settings name, gives
// each a page in the page area and a tab button down the left side, switches
// between them, calls them for the signal relays and unloads them. Everything
// runs on the main window's thread.
class PluginHost {
public:
    static const int kMaxPlugins = 100;
    static const int kTabLeft = 24;
    static const int kTabTop = 40;
    static const int kTabWidth = 84;
    static const int kTabHeight = 82;
    static const int kTabPitch = 85;

    PluginHost();
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Loads "Plugin0000", "Plugin0001", ... of section "Settings" up to the
    // first missing key, each only from inside the program folder (others are
    // traced and skipped). A library that cannot be loaded, lacks
    // "process_data" or refuses command 0 is unloaded again and leaves no gap.
    void LoadPlugins(const ProfileFile* settings, const PluginStartInfo& start);
    // Asks every plug-in for its page, moves the page into the page area and
    // creates its tab. A plug-in without a page keeps its tab.
    void CreatePluginPages(CWnd& main);
    // Switches to the plug-in, unless it is selected already or the selected one refuses.
    void SelectPlugin(int index);
    // Command 4 to every plug-in (each tab goes right after), then command 1 to
    // every plug-in, each library unloaded right after.
    void UnloadPlugins();

    int Count() const { return count_; }
    int Selected() const { return selected_; }
    const PluginRecord& Record(int index) const { return records_[index]; }
    // Calls a loaded plug-in; 0 for an index out of range or a library already unloaded.
    int Call(int index, int code, intptr_t data);

    // The page area in client coordinates of a main window with this client rectangle.
    static RECT PageRect(const RECT& client);
    static RECT TabRect(int index);

private:
    bool Load(const char* path, const PluginStartInfo& start);
    void CreateTab(CWnd& main, int index);
    void ShowTabIcon(int index, bool selected);

    PluginRecord records_[kMaxPlugins];
    int count_;
    int selected_;
};
