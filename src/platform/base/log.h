// The debug log: information and warning lines. Lines go to stderr (never
// stdout, which the driver owns) and into an in-memory record that tests and
// the driver read back by sequence number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/callback.h"

namespace engine {

enum class LogLevel { Info, Warning };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text);
  static void warning(std::string_view text);

  // Lines with sequence number >= since, and the number to ask from next time.
  static std::vector<LogLine> since(uint64_t since, uint64_t* next = nullptr);
  static uint64_t next_sequence();

  static void set_echo_to_stderr(bool echo);
  // An extra destination (the browser console, for instance).
  static void set_mirror(Callback<void(const LogLine&)> mirror);
  static void clear();

 private:
  static void write(LogLevel level, std::string_view text);
};

// Formats "{0}", "{1}", ... placeholders in the game's message style.
std::string format_message(std::string_view pattern, const std::vector<std::string>& args);

// A number with six decimals, as std::to_string writes it ("-1.250000",
// "nan", "inf"; past 2^64 right to about 15 digits), without the C
// library's printf: the web build then leaves the floating-point half of
// printf out.
std::string decimal_text(double value);

template <class... A>
std::string format(std::string_view pattern, const A&... args) {
  auto to_text = [](const auto& value) {
    if constexpr (std::is_convertible_v<decltype(value), std::string_view>) {
      return std::string(value);
    } else if constexpr (std::is_floating_point_v<std::decay_t<decltype(value)>>) {
      return decimal_text(value);
    } else {
      return std::to_string(value);
    }
  };
  return format_message(pattern, {to_text(args)...});
}

}  // namespace engine
