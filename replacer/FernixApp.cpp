#include "CUpgradeReplacerApp.h"

// fernix's application object, with the replacer's own periods and waits.
CUpgradeReplacerApp theApp;
