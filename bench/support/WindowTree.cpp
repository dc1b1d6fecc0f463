/*
 * Takes a snapshot of a process's windows as a flat list and compares two such lists. EnumWindows
 * hands each top-level window to AddTopLevel, which records those of the wanted process and lets
 * AddChildren recurse below them. Since a window is recorded before its children, depth and list
 * order together preserve the tree. Same relies on that order and compares the lists index by
 * index, using Describe to word a difference.
 */
#include "WindowTree.h"
#include <cstdio>

namespace {

struct Walk {
    DWORD processId;
    std::vector<WindowTree::Entry>* entries;
};

WindowTree::Entry Read(HWND window, int depth)
{
    WindowTree::Entry entry;
    entry.depth = depth;
    char className[128] = "";
    GetClassNameA(window, className, sizeof className);
    entry.className = className;
    GetWindowRect(window, &entry.rect);
    entry.style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    entry.exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    entry.visible = IsWindowVisible(window) != FALSE;
    if (depth > 0) {
        entry.id = GetDlgCtrlID(window);
        // The rectangle's two corners are mapped from the screen to the parent's client area: with
        // the parent's origin at 100,200, a corner at 110,220 becomes 10,20. Positions then do not
        // depend on where the top-level window stands.
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&entry.rect), 2);
    }
    return entry;
}

// Children in their sibling order, each followed by its own.
void AddChildren(HWND parent, int depth, std::vector<WindowTree::Entry>* entries)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        entries->push_back(Read(child, depth));
        AddChildren(child, depth + 1, entries);
    }
}

BOOL CALLBACK AddTopLevel(HWND window, LPARAM parameter)
{
    Walk* walk = reinterpret_cast<Walk*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != walk->processId)
        return TRUE;
    walk->entries->push_back(Read(window, 0));
    AddChildren(window, 1, walk->entries);
    // Goes on after a match too, because a process may own several top-level windows.
    return TRUE;
}

long Width(const RECT& r) { return r.right - r.left; }
long Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

std::vector<WindowTree::Entry> WindowTree::OfProcess(DWORD processId)
{
    std::vector<Entry> entries;
    Walk walk = {processId, &entries};
    // EnumWindows returns only after the last callback, so the pointers to these locals stay valid
    // throughout.
    EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&walk));
    return entries;
}

std::string WindowTree::Describe(const Entry& entry)
{
    char line[320];
    // The empty string padded to twice the depth makes the indent: depth 2 gives four spaces.
    std::snprintf(line, sizeof line, "%*s%s at %ld,%ld size %ldx%ld id %d style %08lX ex %08lX%s", entry.depth * 2, "",
                  entry.className.c_str(), entry.rect.left, entry.rect.top, Width(entry.rect), Height(entry.rect),
                  entry.id, static_cast<unsigned long>(entry.style), static_cast<unsigned long>(entry.exStyle),
                  entry.visible ? " visible" : "");
    return line;
}

bool WindowTree::Same(const std::vector<Entry>& ours, const std::vector<Entry>& reference, std::string* difference)
{
    // The common part is compared before the counts, so a window missing in the middle is reported
    // where the lists part.
    const size_t count = ours.size() < reference.size() ? ours.size() : reference.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& a = ours[i];
        const Entry& b = reference[i];
        // Window class names are not case-sensitive, so neither is the comparison.
        bool same = a.depth == b.depth && lstrcmpiA(a.className.c_str(), b.className.c_str()) == 0 &&
                    Width(a.rect) == Width(b.rect) && Height(a.rect) == Height(b.rect);
        // Top-level windows are exempt, as their position is on the screen and their id is left at
        // 0.
        if (same && a.depth > 0)
            same = a.rect.left == b.rect.left && a.rect.top == b.rect.top && a.id == b.id;
        if (!same) {
            if (difference)
                *difference = "window " + std::to_string(i + 1) + ": " + Describe(a) + " | reference: " + Describe(b);
            return false;
        }
    }
    if (ours.size() != reference.size()) {
        if (difference)
            *difference = std::to_string(ours.size()) + " windows against the reference's " +
                          std::to_string(reference.size());
        return false;
    }
    return true;
}
