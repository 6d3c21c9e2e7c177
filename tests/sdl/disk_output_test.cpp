// The real output: the SDL device on SDL's disk audio driver writes what the
// game plays to a raw file, and sox finds in it each cue's onset (at the time
// it was played, apart from a small latency), loudness (the cue's peak times
// its volume) and pitch; mute leaves silence; cues played together mix. And
// the game itself, in its window, is heard while its levels are played, and
// silent when the player muted it at an earlier launch.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/store/file_store.h"

using engine::Cue;
using Clock = std::chrono::steady_clock;

namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// Reads the raw mono 16-bit file the disk driver wrote, through sox.
class Recording {
 public:
  Recording(std::filesystem::path file, int rate) : file_(std::move(file)), rate_(rate) {}

  std::string input() const {
    return "sox -t raw -r " + std::to_string(rate_) + " -e signed -b 16 -c 1 '" + file_.string() + "'";
  }
  double seconds() const {  // 0 when there is no file
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file_, ec);
    return ec ? 0.0 : static_cast<double>(bytes) / 2.0 / rate_;
  }
  // The first sound at or after `from` seconds (sox's silence effect trims
  // what stays under -40 dB), or nothing.
  std::optional<double> onset_after(double from) const {
    const std::string bytes = run(input() + " -t raw - trim " + std::to_string(from) + " silence 1 0.002 -40d 2>/dev/null");
    const double left = static_cast<double>(bytes.size()) / 2.0 / rate_;
    if (left <= 0.0) return std::nullopt;
    return seconds() - left;
  }
  struct Stat {
    double max_amplitude = -1.0;  // of either sign
    double rms = -1.0;
    double rough_hz = -1.0;
  };
  Stat stat(double from, double length) const {
    const std::string text = run(input() + " -n trim " + std::to_string(from) + " " + std::to_string(length) + " stat 2>&1");
    Stat s;
    s.max_amplitude = std::max(field(text, "Maximum amplitude:"), -field(text, "Minimum amplitude:"));
    s.rms = field(text, "RMS     amplitude:");
    s.rough_hz = field(text, "Rough   frequency:");
    return s;
  }

 private:
  static double field(const std::string& text, const std::string& name) {
    const size_t at = text.find(name);
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + name.size());
  }
  std::filesystem::path file_;
  int rate_;
};

std::filesystem::path make_temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bankday-disk-audio-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

struct Planned {
  std::vector<Cue> cues;  // played together
  float volume;
  double at;              // seconds after the start
};

}  // namespace

TEST(DiskOutput, SoxFindsEveryCueWhereItWasPlayedAtItsLoudness) {
  ASSERT_EQ(std::system("command -v sox >/dev/null 2>&1"), 0) << "this test needs sox (scripts/setup installs it)";
  const std::filesystem::path dir = make_temp_dir();
  ASSERT_FALSE(dir.empty());
  const std::filesystem::path file = dir / "out.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  engine::Engine e;
  std::unique_ptr<engine::SdlAudioDevice> device = engine::SdlAudioDevice::open();
  ASSERT_NE(device, nullptr);
  const int rate = device->rate();
  e.audio().set_device(std::move(device));

  // Every cue alone with a gap after it, one at half volume, three at once,
  // then one while muted.
  const engine::SoundBank bank = engine::synthesise_all(rate);
  std::vector<Planned> plan;
  double at = 0.3;
  for (const engine::CueInfo& info : engine::all_cues()) {
    plan.push_back({{info.cue}, 1.0f, at});
    at += bank[engine::cue_index(info.cue)].seconds() + 0.3;
  }
  plan.push_back({{Cue::Coin}, 0.5f, at});
  at += bank[engine::cue_index(Cue::Coin)].seconds() + 0.3;
  plan.push_back({{Cue::Stamp, Cue::Drop, Cue::Pick}, 1.0f, at});
  at += bank[engine::cue_index(Cue::Stamp)].seconds() + 0.3;
  const double muted_at = at;
  const double end = at + 0.6;

  // The game's loop, one frame each 1/60 s, with cues due by the file's own
  // clock (what the driver has written so far): on a loaded machine the
  // driver's thread may run slower than the wall clock.
  const Recording recording(file, rate);
  auto written = [&] { return recording.seconds(); };
  const Clock::time_point start = Clock::now();
  const Clock::time_point give_up = start + std::chrono::seconds(90);
  std::vector<double> played_at;
  size_t next = 0;
  bool muted = false;
  for (long long frame = 1; written() < end; ++frame) {
    ASSERT_LT(Clock::now(), give_up) << "the disk driver stopped writing at " << written() << " s";
    const double now = written();
    if (next < plan.size() && now >= plan[next].at) {
      played_at.push_back(now);
      for (Cue cue : plan[next].cues) e.audio().play(cue, plan[next].volume);
      ++next;
    }
    if (!muted && now >= muted_at) {
      e.audio().set_muted(true);
      e.audio().play(Cue::Alarm);
      muted = true;
    }
    e.step(1.0f / 60.0f);
    std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 1000000 / 60));
  }
  e.audio().set_device(nullptr);  // closes the device: the file is complete
  ASSERT_EQ(played_at.size(), plan.size());

  std::vector<double> onsets;
  for (size_t i = 0; i < plan.size(); ++i) {
    const std::string name(engine::cue_name(plan[i].cues.front()));
    const std::optional<double> onset = recording.onset_after(std::max(0.0, played_at[i] - 0.005));
    ASSERT_TRUE(onset.has_value()) << "no sound found for " << name;
    onsets.push_back(*onset);
  }

  // Each cue starts where the file stood when it was played, a little later
  // at most: the device's buffer and what the driver had written but not
  // yet flushed.
  const size_t n = onsets.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string name(engine::cue_name(plan[i].cues.front()));
    EXPECT_GE(onsets[i], played_at[i] - 0.005) << "cue " << i << " " << name;
    EXPECT_LE(onsets[i], played_at[i] + 0.2) << "cue " << i << " " << name;
  }

  for (size_t i = 0; i < n; ++i) {
    const Cue cue = plan[i].cues.front();
    const std::string name(engine::cue_name(cue));
    const double length = bank[engine::cue_index(cue)].seconds();
    const Recording::Stat s = recording.stat(onsets[i], length + 0.02);
    const double peak = engine::cue_info(cue).peak * plan[i].volume;
    if (plan[i].cues.size() == 1) {
      EXPECT_NEAR(s.max_amplitude, peak, 0.02) << name;
    } else {
      EXPECT_GT(s.max_amplitude, peak + 0.05) << "cues played together add up";
      EXPECT_LE(s.max_amplitude, 1.0);
    }
    EXPECT_GT(s.rms, 0.1 * peak) << name;
    EXPECT_GT(s.rough_hz, 40.0) << name;
    if (i + 1 < n) {
      // Silence between the cues.
      const double gap_from = onsets[i] + length + 0.05;
      const Recording::Stat gap = recording.stat(gap_from, std::max(0.01, onsets[i + 1] - gap_from - 0.05));
      EXPECT_LT(gap.max_amplitude, 0.002) << "after " << name;
    }
  }
  // High clicks stay high and thuds low.
  const auto hz = [&](Cue cue) {
    for (size_t i = 0; i < n; ++i) {
      if (plan[i].cues.front() == cue) return recording.stat(onsets[i], bank[engine::cue_index(cue)].seconds()).rough_hz;
    }
    return -1.0;
  };
  EXPECT_GT(hz(Cue::Tick), 1500.0);
  EXPECT_LT(hz(Cue::Drop), 600.0);
  EXPECT_GT(hz(Cue::Tick), 3 * hz(Cue::Wrong));

  // Muted: nothing after the last cue.
  const Recording::Stat tail = recording.stat(onsets.back() + 0.4, 10.0);
  EXPECT_LT(tail.max_amplitude, 0.002) << "a cue played while muted was heard";
  EXPECT_FALSE(recording.onset_after(onsets.back() + 0.4).has_value());

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(DiskOutput, TheGameInItsWindowIsHeardAndAMuteFromAnEarlierLaunchSilencesIt) {
  ASSERT_EQ(std::system("command -v sox >/dev/null 2>&1"), 0) << "this test needs sox (scripts/setup installs it)";
  const std::filesystem::path dir = make_temp_dir();
  ASSERT_FALSE(dir.empty());
  // The window on SDL's offscreen video driver (no display needed), its
  // sound on the disk driver; the bot plays from the first level for forty
  // seconds of game time (its start control, its moves). A small window keeps
  // the software renderer quick; the frames run as fast as they can, and the
  // disk driver writes at its own real-time pace, so enough frames are played
  // that even a quick machine's file is long enough to judge.
  auto play = [&](const std::string& name) {
    const std::filesystem::path file = dir / (name + ".raw");
    const std::string command = "DISPLAY=:0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                                file.string() + "' " + BANKDAY_BINARY + " --autoplay --scene 1 --frames 2400 --size 256x144 --store '" +
                                dir.string() + "' > '" + (dir / (name + ".log")).string() + "' 2>&1";
    // The run stops before every level is played, which autoplay reports.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << name << ": see " << (dir / (name + ".log"));
    return Recording(file, engine::SdlAudioDevice::kWantedRate);
  };

  const Recording heard = play("heard");
  ASSERT_GT(heard.seconds(), 0.3);
  const std::optional<double> first = heard.onset_after(0.0);
  ASSERT_TRUE(first.has_value()) << "the game played no sound";
  const Recording::Stat all = heard.stat(0.0, heard.seconds());
  EXPECT_GT(all.max_amplitude, 0.3);
  EXPECT_LE(all.max_amplitude, 1.0);
  EXPECT_GT(all.rms, 0.005);

  engine::FileStore settings(dir, engine::FileStore::kSettingsFileName);
  settings.set_int(engine::Audio::kMutedKey, 1);
  ASSERT_TRUE(settings.save());
  const Recording muted = play("muted");
  ASSERT_GT(muted.seconds(), 0.3) << "the device still ran";
  EXPECT_FALSE(muted.onset_after(0.0).has_value()) << "muted at an earlier launch, yet heard";

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
