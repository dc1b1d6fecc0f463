#pragma once
#include <windows.h>
#include <string>
#include <vector>

// The windows of a running process as one list: each top-level window of the
// process (in the system's order) followed by its descendants, depth first in
// their sibling order, which for child windows is the order they were made in.
// The start reference is checked against the console with it: same classes,
// sizes, parents and order.
class WindowTree {
public:
    struct Entry {
        int depth = 0;           // 0 for a top-level window
        std::string className;
        RECT rect = {};          // in the parent's client coordinates; screen for top-level windows
        DWORD style = 0;
        DWORD exStyle = 0;
        int id = 0;              // the control id of a child window
        bool visible = false;
    };

    static std::vector<Entry> OfProcess(DWORD processId);
    // One line of a window: depth, class, position and size, id, styles, visibility.
    static std::string Describe(const Entry& entry);
    // Whether two lists hold the same windows: class, depth, size and order,
    // and for child windows position and id. The first difference goes to
    // *difference when there is one.
    static bool Same(const std::vector<Entry>& ours, const std::vector<Entry>& reference, std::string* difference);
};
