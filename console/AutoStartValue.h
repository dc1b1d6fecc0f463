#pragma once

// The console's auto-start value "Tolvane" under the machine's Run key: the
// console's own executable in its short (8.3) form, in double quotes when it
// still holds a blank (a volume without short names).
class AutoStartValue {
public:
    // Writes the value (on) or deletes it (off); failures, such as a Run key
    // that cannot be opened without administrative rights, change nothing.
    static void Set(bool on);
};
