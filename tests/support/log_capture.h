// Test helper: collects the log lines written while it lives (and keeps them
// off stderr), so a test can assert exactly which lines a behaviour wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture() : since_(engine::Log::next_sequence()) { engine::Log::set_echo_to_stderr(false); }
  ~LogCapture() { engine::Log::set_echo_to_stderr(true); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const engine::LogLine& line : engine::Log::since(since_)) {
      if (line.level == level) out.push_back(line.text);
    }
    return out;
  }
  std::vector<std::string> warnings() const { return lines(engine::LogLevel::Warning); }
  std::vector<std::string> infos() const { return lines(engine::LogLevel::Info); }
  // Forget what was written so far.
  void reset() { since_ = engine::Log::next_sequence(); }

 private:
  uint64_t since_;
};

}  // namespace testing_support
