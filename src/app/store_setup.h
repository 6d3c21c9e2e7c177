// The stores the game runs with on native builds: progress and, in a file of
// its own beside it, the player's settings, under the user's data directory
// (or --store DIR / BANKDAY_STORE).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/store/store.h"

namespace bankday {
std::unique_ptr<engine::Store> make_store(const std::optional<std::string>& dir);
std::unique_ptr<engine::Store> make_settings_store(const std::optional<std::string>& dir);
}
