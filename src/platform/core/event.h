// Multicast events with a sender and an event record. Handlers run in the
// order they subscribed; a handler may unsubscribe itself or others while the
// event is being raised. Subscribing returns a Connection that unsubscribes
// when it goes out of scope (or earlier, by disconnect()).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/callback.h"
#include "platform/base/connection.h"

namespace engine {

class Object;

// The empty base every event record derives from.
struct EventArgs {};


template <class Args>
class Event {
 public:
  using Handler = Callback<void(Object* sender, const Args& args)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Connection subscribe(Handler handler) {
    const uint64_t id = ++state_->next_id;
    state_->handlers.push_back({id, std::move(handler)});
    std::weak_ptr<State> weak = state_;
    return Connection([weak, id] {
      if (auto s = weak.lock()) s->remove(id);
    });
  }

  void raise(Object* sender, const Args& args) {
    // Iterate by index over a list that may grow; removed entries are blanked
    // during dispatch and compacted afterwards.
    auto keep_alive = state_;
    ++state_->dispatch_depth;
    for (size_t i = 0; i < state_->handlers.size(); ++i) {
      if (state_->handlers[i].handler) {
        auto handler = state_->handlers[i].handler;  // may unsubscribe itself
        handler(sender, args);
      }
    }
    if (--state_->dispatch_depth == 0) state_->compact();
  }

  size_t subscriber_count() const {
    return static_cast<size_t>(std::count_if(state_->handlers.begin(), state_->handlers.end(),
                                             [](const Entry& e) { return static_cast<bool>(e.handler); }));
  }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
  };
  struct State {
    std::vector<Entry> handlers;
    uint64_t next_id = 0;
    int dispatch_depth = 0;
    void remove(uint64_t id) {
      for (auto& e : handlers) {
        if (e.id == id) e.handler = nullptr;
      }
      if (dispatch_depth == 0) compact();
    }
    void compact() {
      std::erase_if(handlers, [](const Entry& e) { return !e.handler; });
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
