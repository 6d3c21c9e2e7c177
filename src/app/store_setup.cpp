#include "app/store_setup.h"

#include "platform/store/file_store.h"

namespace bankday {

std::unique_ptr<engine::Store> make_store(const std::optional<std::string>& dir) {
  auto store = std::make_unique<engine::FileStore>(engine::default_store_dir(dir));
  store->claim();  // the newest game on a store folder is the one that saves
  return store;
}

std::unique_ptr<engine::Store> make_settings_store(const std::optional<std::string>& dir) {
  return std::make_unique<engine::FileStore>(engine::default_store_dir(dir), engine::FileStore::kSettingsFileName);
}

}  // namespace bankday
