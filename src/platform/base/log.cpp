/*
 * Keeps the latest log lines in memory under rising sequence numbers, and holds the helpers that
 * turn numbers and patterns into text. Log::info and Log::warning go through Log::write, which
 * echoes, mirrors and then stores the line in one shared state. A reader polls with since(),
 * passing back the `next` it was last given.
 */
#include "platform/base/log.h"

#include <cmath>
#include <cstdio>
#include <deque>

namespace engine {
namespace {

struct LogState {
  std::deque<LogLine> lines;
  uint64_t first_sequence = 0;  // sequence number of lines.front()
  bool echo = true;
  Callback<void(const LogLine&)> mirror;
};

LogState& state() {
  static LogState s;
  return s;
}

constexpr size_t kMaxKeptLines = 20000;

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  LogLine line{level, std::string(text)};
  if (s.echo) {
    std::fputs(level == LogLevel::Info ? "[info] " : "[warning] ", stderr);
    std::fputs(line.text.c_str(), stderr);
    std::fputc('\n', stderr);
  }
  // The mirror runs before the line is stored, so next_sequence() called from it still gives this
  // line's own number.
  if (s.mirror) s.mirror(line);
  s.lines.push_back(std::move(line));
  if (s.lines.size() > kMaxKeptLines) {
    s.lines.pop_front();
    ++s.first_sequence;
  }
}

std::vector<LogLine> Log::since(uint64_t since, uint64_t* next) {
  LogState& s = state();
  std::vector<LogLine> out;
  uint64_t start = since < s.first_sequence ? s.first_sequence : since;
  for (uint64_t i = start; i < s.first_sequence + s.lines.size(); ++i) {
    out.push_back(s.lines[i - s.first_sequence]);
  }
  if (next) *next = s.first_sequence + s.lines.size();
  return out;
}

uint64_t Log::next_sequence() { return state().first_sequence + state().lines.size(); }

void Log::set_echo_to_stderr(bool echo) { state().echo = echo; }
void Log::set_mirror(Callback<void(const LogLine&)> mirror) { state().mirror = std::move(mirror); }

void Log::clear() {
  LogState& s = state();
  // Numbers go on from where they were, so a reader's saved position stays valid after a clear.
  s.first_sequence += s.lines.size();
  s.lines.clear();
}

std::string decimal_text(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  std::string out = std::signbit(value) ? "-" : "";
  value = std::fabs(value);
  if (std::isinf(value)) return out + "inf";
  double whole = std::floor(value);
  const double fraction = value - whole;  // exact
  // Millionths rounded to nearest, an exact half to even, as printf does.
  const double scaled = std::floor(fraction * 1e6);
  // fma gives the remainder without rounding the product first. 0.0078125 leaves 7812 and exactly
  // 0.5, so it stays even as 0.007812; 0.0234375 leaves 23437 and goes up to 0.023438.
  const double rest = std::fma(fraction, 1e6, -scaled);
  auto millionths = static_cast<int64_t>(scaled);
  if (rest > 0.5 || (rest == 0.5 && millionths % 2 == 1)) ++millionths;
  if (millionths == 1000000) {
    whole += 1;
    millionths = 0;
  }
  // Past 2^64 the whole part is 19 digits (right to about 15) and zeros.
  int zeros = 0;
  // The cast to uint64_t needs a value below 2^64; 1e20 becomes 10^18 with two zeros to append.
  if (whole >= 18446744073709551616.0) {
    zeros = static_cast<int>(std::floor(std::log10(whole))) - 18;
    whole = std::floor(whole / std::pow(10.0, zeros));
  }
  out += std::to_string(static_cast<uint64_t>(whole)) + std::string(static_cast<size_t>(zeros), '0');
  const std::string digits = std::to_string(millionths);
  return out + '.' + std::string(6 - digits.size(), '0') + digits;
}

std::string format_message(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        bool digits = true;
        size_t index = 0;
        for (size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') digits = false;
          else index = index * 10 + static_cast<size_t>(pattern[k] - '0');
        }
        // A placeholder without a matching argument, such as {3} with two arguments, falls through
        // and is copied as written.
        if (digits && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace engine
