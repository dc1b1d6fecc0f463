/*
 * Reads and writes the switch that turns the news popup on or off; when the file's path does not
 * fit, reading answers 1 and writing does nothing.
 */
#include "EnableNewsSetting.h"
#include <PathJoin.h>

namespace {
const char kSection[] = "Settings";
const char kKey[] = "EnableNews";
}  // namespace

EnableNewsSetting::EnableNewsSetting(const char* programFolder)
    : path_(), usable_(PathJoin::Join(programFolder, "tolvane.ini", path_))
{
}

int EnableNewsSetting::ReadEnableNews() const
{
    if (!usable_) return 1;
    return GetPrivateProfileIntA(kSection, kKey, 1, path_) == 0 ? 0 : 1;
}

void EnableNewsSetting::WriteEnableNews(int neverShow) const
{
    if (usable_) WritePrivateProfileStringA(kSection, kKey, neverShow ? "0" : "1", path_);
}
