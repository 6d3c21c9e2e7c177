// The drive-through cashier: the bank's window on a road, one car that comes
// and goes, its driver, the tube station between car and counter, the check,
// the register display and a counter of banknotes to tap.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kDriveThruScene = "DriveThru";
void build_drive_thru_scene(engine::Engine& engine);
}  // namespace scenes
