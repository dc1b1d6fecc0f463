/*
 * Makes one change under the machine's Run key per call: the key is opened, the value written or
 * deleted, and the key closed.
 */
#include "AutoStartValue.h"
#include <windows.h>
#include <string>
#include <AutoStartCommand.h>
#include <SuiteNames.h>

void AutoStartValue::Set(bool on)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return;
    }
    if (on) {
        char path[MAX_PATH] = "";
        char shortPath[MAX_PATH] = "";
        DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        // A path that does not fit returns a length of at least MAX_PATH, so that counts as
        // failure just like 0.
        DWORD shortLength = length && length < MAX_PATH ? GetShortPathNameA(path, shortPath, MAX_PATH) : 0;
        if (shortLength && shortLength < MAX_PATH) {
            const std::string text = AutoStartCommand::Text(shortPath);
            // The size of a REG_SZ includes its NUL.
            RegSetValueExA(key, SuiteNames::kAutoStartValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size() + 1));
        }
    } else {
        RegDeleteValueA(key, SuiteNames::kAutoStartValue);
    }
    RegCloseKey(key);
}
