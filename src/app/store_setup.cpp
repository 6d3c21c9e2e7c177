#include "app/store_setup.h"

namespace bankday {

std::unique_ptr<engine::Store> make_store(const std::optional<std::string>&) {
  return std::make_unique<engine::MemoryStore>();
}

}  // namespace bankday
