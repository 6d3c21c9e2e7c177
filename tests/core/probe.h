// Test helper for the core tests: a component that writes every lifecycle
// call it receives into a shared trace ("A.awake", "A.update@3"), with an
// optional hook to act from inside its update.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace testing_support {

using Trace = std::vector<std::string>;

class Probe : public engine::Component {
 public:
  Probe(std::string id, Trace& trace) : id_(std::move(id)), trace_(&trace) {}
  std::function<void()> on_update;

 protected:
  void awake() override { note("awake"); }
  void on_enable() override { note("on_enable"); }
  void start() override { note("start@" + std::to_string(engine().frame())); }
  void update() override {
    note("update@" + std::to_string(engine().frame()));
    if (on_update) on_update();
  }
  void on_disable() override { note("on_disable"); }
  void on_destroy() override { note("on_destroy"); }

 private:
  void note(const std::string& what) { trace_->push_back(id_ + "." + what); }
  std::string id_;
  Trace* trace_;
};

}  // namespace testing_support
