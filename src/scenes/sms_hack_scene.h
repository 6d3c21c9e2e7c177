// The phone pattern hack: a phone on the screen with its unlock grid of nine
// dots (tag "Pattern"), of which only a run stays; the line drawn through the
// connected dots; the unlocked screen at the end.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kSmsHackScene = "SmsHack";
void build_sms_hack_scene(engine::Engine& engine);
}  // namespace scenes
