// The JSON line driver: tests, bots, the browser test and outside tools play
// and inspect a running game through it, one JSON object per line in, exactly
// one JSON object per line out. Every reply has "ok"; failures add "error".
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace bankday {

class Driver {
 public:
  // What one command may be: longer lines, deeper nesting and longer steps are
  // answered with an error, and the driver goes on.
  static constexpr size_t kMaxLineBytes = 1 << 20;
  static constexpr size_t kMaxDepth = 64;
  static constexpr long long kMaxStepFrames = 10000;  // a step of more frames goes in pieces
  static constexpr double kMaxDt = 1.0;               // seconds, as on the command line

  explicit Driver(engine::Engine& engine, float default_dt = 1.0f / 60.0f);
  // Handles one command line and returns the one-line JSON reply (no newline).
  std::string handle(std::string_view line);
  // Answers every non-blank line of `in` on `out` until the input ends or a
  // quit; a line beyond the limit is never held whole.
  void serve(std::istream& in, std::ostream& out);
  bool quit_requested() const { return quit_; }

 private:
  engine::Engine& engine_;
  float default_dt_;
  bool quit_ = false;
};

}  // namespace bankday
