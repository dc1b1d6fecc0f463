#include "PluginHost.h"
#include <PathJoin.h>
#include <cstdio>
#include <cstring>
#include <ProfileFile.h>
#include <SystemPathCheck.h>
#include <TraceLog.h>
#include "resource.h"

namespace {

const int kTabIconPairs = (IDI_TAB_LAST - IDI_TAB_FIRST + 1) / 2;

intptr_t CallEntry(PluginEntryFn entry, int code, intptr_t data) { return entry ? entry(code, data) : 0; }

}  // namespace

PluginHost::PluginHost() : count_(0), selected_(-1) {}

PluginHost::~PluginHost() { UnloadPlugins(); }

RECT PluginHost::PageRect(const RECT& client)
{
    return RECT{108, 43, client.right - 183, client.bottom - 25};
}

RECT PluginHost::TabRect(int index)
{
    const int top = kTabTop + kTabPitch * index;
    return RECT{kTabLeft, top, kTabLeft + kTabWidth, top + kTabHeight};
}

void PluginHost::LoadPlugins(const ProfileFile* settings, const PluginStartInfo& start)
{
    // The program folder's names are looked up once for all the plug-ins.
    PathInside::StoredNames folderNames;
    for (int n = 0; n < kMaxPlugins; ++n) {
        char key[16];
        snprintf(key, sizeof(key), "Plugin%04d", n);
        char value[MAX_PATH] = "";
        if (ProfileFile::GetValue(settings, "Settings", key, value, sizeof(value), "%s") != 1) return;
        char path[MAX_PATH] = "";
        // A value with a colon is a full path; any other lies in the program folder.
        const char* folder = strchr(value, ':') ? "" : start.programFolder;
        if (!PathJoin::Join(folder, value, path)) continue;
        // Only code of the program folder runs in the console: a value that
        // leads elsewhere (a full path, "..", a device, a look-alike name) is
        // skipped, and what is loaded is the form that was checked.
        std::string checked;
        if (!SystemPathCheck::Inside(path, {start.programFolder}, &checked, &folderNames)) {
            TraceLog::Write("TOLVANE: plug-in %s is outside the program folder, not loaded", path);
            continue;
        }
        Load(checked.c_str(), start);
    }
}

bool PluginHost::Load(const char* path, const PluginStartInfo& start)
{
    HMODULE module = LoadLibraryA(path);
    if (!module) return false;
    auto entry = reinterpret_cast<PluginEntryFn>(GetProcAddress(module, "process_data"));
    // The plug-in may call back during command 0; relays then reach only the
    // plug-ins loaded before it, because it is counted only afterwards.
    if (!entry || entry(PluginCommand::Start, reinterpret_cast<intptr_t>(&start)) != 1) {
        FreeLibrary(module);
        return false;
    }
    PluginRecord& record = records_[count_];
    record.module = module;
    record.entry = entry;
    record.caption = reinterpret_cast<const char*>(entry(PluginCommand::Caption, 0));
    ++count_;
    return true;
}

void PluginHost::CreatePluginPages(CWnd& main)
{
    RECT client;
    main.GetClientRect(&client);
    const RECT pageRect = PageRect(client);
    for (int i = 0; i < count_; ++i) {
        PluginRecord& record = records_[i];
        record.page = reinterpret_cast<CWnd*>(CallEntry(record.entry, PluginCommand::CreatePage,
                                                        reinterpret_cast<intptr_t>(&main)));
        if (record.page) record.page->MoveWindow(pageRect, TRUE);
        CreateTab(main, i);
    }
}

void PluginHost::CreateTab(CWnd& main, int index)
{
    PluginRecord& record = records_[index];
    record.caption = reinterpret_cast<const char*>(CallEntry(record.entry, PluginCommand::Caption, 0));
    const RECT rect = TabRect(index);
    HWND button = CreateWindowExA(0, "BUTTON", record.caption ? record.caption : "",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, main.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_TAB_FIRST + index)),
                                  GetModuleHandleA(nullptr), nullptr);
    if (!button) return;
    record.tab.reset(new CIconButton);
    record.tab->SubclassWindow(button);
    record.tab->SetStyle("MS Sans Serif", 12, FALSE, FALSE, FALSE, RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0),
                         RGB(255, 255, 255), RGB(0, 0, 0), TRUE, FALSE, BS_LEFT | BS_BOTTOM, TRUE);
    // Only the first plug-ins have icons; later tabs show their caption alone.
    // Each icon is loaded once, when the tab first shows it: a change of tab
    // only switches between them, and a tab never selected loads one icon.
    if (index < kTabIconPairs) {
        record.tab->AddIcon(IDI_TAB_FIRST + 2 * index);
        record.tab->AddIcon(IDI_TAB_FIRST + 2 * index + 1);
    }
    ShowTabIcon(index, false);
}

void PluginHost::ShowTabIcon(int index, bool selected)
{
    CIconButton* tab = records_[index].tab.get();
    if (tab && index < kTabIconPairs) tab->ShowIcon(selected ? 1 : 0);
}

void PluginHost::SelectPlugin(int index)
{
    if (index < 0 || index >= count_ || index == selected_) return;
    const int previous = selected_;
    if (previous >= 0 && Call(previous, PluginCommand::Leave, 0) == 0) return;
    Call(index, PluginCommand::Select, 0);
    ShowTabIcon(index, true);
    if (previous >= 0) ShowTabIcon(previous, false);
    selected_ = index;
}

void PluginHost::UnloadPlugins()
{
    for (int i = 0; i < count_; ++i) {
        Call(i, PluginCommand::Destroy, 0);
        if (records_[i].tab) {
            records_[i].tab->DestroyWindow();
            records_[i].tab.reset();
        }
    }
    for (int i = 0; i < count_; ++i) {
        PluginRecord& record = records_[i];
        Call(i, PluginCommand::Unload, 0);
        // A plug-in unloaded later may still relay signals meanwhile: this one
        // is no longer called.
        PluginEntryFn entry = record.entry;
        record.entry = nullptr;
        record.page = nullptr;
        if (entry && record.module) FreeLibrary(record.module);
        record.module = nullptr;
    }
    count_ = 0;
    selected_ = -1;
}

int PluginHost::Call(int index, int code, intptr_t data)
{
    if (index < 0 || index >= count_) return 0;
    return static_cast<int>(CallEntry(records_[index].entry, code, data));
}
