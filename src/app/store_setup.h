// The progress store the game runs with: a file under the user's data
// directory (or --store DIR / BANKDAY_STORE) on native builds.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/store/store.h"

namespace bankday {
std::unique_ptr<engine::Store> make_store(const std::optional<std::string>& dir);
}
