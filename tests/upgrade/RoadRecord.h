#pragma once
#include <string>

// What a person watching the road sees: a line of the road's log on the
// standard output, and, when HALDREX_ROAD_SHOTS names a folder (the upgrade
// demo sets it), a picture of the whole screen as <folder>\<name>.bmp.
namespace RoadRecord {
void Step(const std::string& line);
void Screenshot(const std::string& name);
}
