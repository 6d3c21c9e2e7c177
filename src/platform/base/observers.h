// Those who watch a stream of pushed input (a recording of the run, a test):
// observe() hands out a Connection that stops the watching when it goes. An
// observer may stop watching, or start another watch, while it is being told.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/callback.h"
#include "platform/base/connection.h"

namespace engine {

template <class... Args>
class Observers {
 public:
  using Observer = Callback<void(Args...)>;

  [[nodiscard]] Connection observe(Observer observer) {
    const uint64_t id = ++list_->next_id;
    list_->entries.emplace_back(id, std::move(observer));
    std::weak_ptr<List> weak = list_;
    return Connection([weak, id] {
      if (auto list = weak.lock()) std::erase_if(list->entries, [id](const auto& entry) { return entry.first == id; });
    });
  }

  void tell(Args... args) const {
    if (list_->entries.empty()) return;
    // A copy: an observer may stop observing (or start another) as it is told.
    const auto entries = list_->entries;
    for (const auto& entry : entries) entry.second(args...);
  }

 private:
  struct List {
    uint64_t next_id = 0;
    std::vector<std::pair<uint64_t, Observer>> entries;
  };
  std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine
