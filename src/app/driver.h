// The JSON line driver: tests, bots, the browser test and outside tools play
// and inspect a running game through it, one JSON object per line in, exactly
// one JSON object per line out. Every reply has "ok"; failures add "error".
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace bankday {

class Driver {
 public:
  explicit Driver(engine::Engine& engine, float default_dt = 1.0f / 60.0f);
  // Handles one command line and returns the one-line JSON reply (no newline).
  std::string handle(std::string_view line);
  bool quit_requested() const { return quit_; }

 private:
  engine::Engine& engine_;
  float default_dt_;
  bool quit_ = false;
};

}  // namespace bankday
