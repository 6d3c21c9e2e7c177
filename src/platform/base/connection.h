// A subscription's handle: it unsubscribes when it goes out of scope (or
// earlier, by disconnect()). Events (core/event.h) and the pointer's
// observers (input/pointer.h) hand one out; keep it for as long as you listen.
#pragma once

#include <utility>

#include "platform/base/callback.h"

namespace engine {

class [[nodiscard]] Connection {
 public:
  Connection() = default;
  explicit Connection(Callback<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  Connection(Connection&& other) noexcept : disconnect_(std::move(other.disconnect_)) { other.disconnect_ = nullptr; }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      disconnect_ = std::move(other.disconnect_);
      other.disconnect_ = nullptr;
    }
    return *this;
  }
  ~Connection() { disconnect(); }
  void disconnect() {
    if (disconnect_) {
      auto d = std::move(disconnect_);
      disconnect_ = nullptr;
      d();
    }
  }
  // Keep the subscription for the life of the event itself.
  void release() { disconnect_ = nullptr; }

 private:
  Callback<void()> disconnect_;
};

}  // namespace engine
