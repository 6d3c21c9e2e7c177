// Runs one level's bot in a test the way autoplay runs it: resumed each frame
// once its wait holds, the game stepped between; stops when the bot is done,
// when a wait outlasts its limit, or after a number of frames.
#pragma once

#include <functional>
#include <string>

#include "app/bot.h"
#include "platform/core/engine.h"

namespace testing_support {

// "" when the bot finished; otherwise what it was still waiting for.
inline std::string run_bot(engine::Engine& game, bankday::BotTask (*play)(bankday::BotContext&), int max_frames,
                           const std::function<void()>& after_frame = {}) {
  bankday::BotContext context(game, 90.0);
  bankday::BotTask bot = play(context);
  auto h = bot.handle();
  for (int frame = 0; frame < max_frames && !h.done(); ++frame) {
    auto& p = h.promise();
    if (!p.ready || p.ready()) {
      p.ready = nullptr;
      h.resume();
      if (h.done()) break;
    } else if (game.time() > p.deadline) {
      return "stuck waiting for " + p.step;
    }
    game.step(1.0f / 60.0f);
    if (after_frame) after_frame();
  }
  return h.done() ? "" : "not done after " + std::to_string(max_frames) + " frames, waiting for " + h.promise().step;
}

}  // namespace testing_support
