// Shared set-up for the game frame tests: an engine whose store counts its
// saves, a captured log, and a build list made of small scene builders.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/log_capture.h"

namespace testing_support {

class CountingStore final : public engine::Store {
 public:
  int saves = 0;
  bool refuse_saves = false;  // as a full disk or a private browser would
  bool save() override {
    ++saves;
    return !refuse_saves;
  }
};

class FrameTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // A build list of `count` scenes; scenes without a builder are empty.
  void scenes(int count, std::vector<std::function<void(engine::Engine&)>> builders = {}) {
    std::vector<engine::SceneDef> list;
    for (int i = 0; i < count; ++i) {
      auto build = i < static_cast<int>(builders.size()) && builders[static_cast<size_t>(i)]
                       ? builders[static_cast<size_t>(i)]
                       : [](engine::Engine&) {};
      list.push_back({"Scene" + std::to_string(i), build});
    }
    e.set_build_list(std::move(list));
  }
  void steps(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
  int count_lines(engine::LogLevel level, const std::string& text) const {
    int n = 0;
    for (const auto& line : log.lines(level)) n += line == text ? 1 : 0;
    return n;
  }

  LogCapture log;
  CountingStore* store = nullptr;
  engine::Engine e{make_config(store)};

 private:
  static engine::EngineConfig make_config(CountingStore*& out) {
    auto owned = std::make_unique<CountingStore>();
    out = owned.get();
    engine::EngineConfig config;
    config.store = std::move(owned);
    return config;
  }
};

}  // namespace testing_support
