#include <glm/glm.hpp>

#include "app/bot.h"

namespace bankday {

// Slide one finger over the dots that stayed, in the order they are listed
// (neighbours on the grid), watch the phone unlock, and move on from the
// next-level panel.
BotTask play_sms_hack(BotContext& ctx) {
  // The ghost finger shows once the run is drawn and the other dots are gone.
  co_await ctx.visible("HintFinger");
  std::vector<glm::vec2> dots;
  for (engine::GameObject* dot : ctx.visible_matching("Pattern[[]*")) {
    if (auto at = ctx.screen_of(*dot)) dots.push_back(*at);
  }
  co_await ctx.until([&dots] { return dots.size() >= 2; }, "the kept dots on the screen");
  // A clumsy hand lifts halfway (the dots taken stay taken) and goes on from
  // the last one in a second slide.
  const size_t lift_at = ctx.clumsy() ? dots.size() / 2 : 0;
  co_await ctx.press(dots.front());
  for (size_t i = 1; i < dots.size(); ++i) {
    constexpr int kSteps = 8;
    for (int s = 1; s <= kSteps; ++s) co_await ctx.move(glm::mix(dots[i - 1], dots[i], static_cast<float>(s) / kSteps));
    if (i == lift_at) {
      co_await ctx.release(dots[i]);
      co_await ctx.frames(3, "the finger to be off the screen");
      co_await ctx.press(dots[i]);
    }
  }
  co_await ctx.release(dots.back());
  co_await ctx.visible("Unlocked");
  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
