#pragma once
// While an event of this name exists and is not set, the help viewer's
// stand-ins stay after they have written their line.
constexpr char kHelpViewerHoldEvent[] = "HaldrexTestHelpViewerHold";
