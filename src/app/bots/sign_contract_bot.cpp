/*
 * Plays the level as a coroutine: one tap to begin, two contracts signed in turn on the same
 * drawer, then on from the closing panel.
 */
#include "app/bots/bots.h"

namespace bankday {

BotTask play_sign_contract(BotContext& ctx) {
  std::optional<glm::vec2> at;
  // The wait has to fill `at` before the press dereferences it.
  co_await ctx.on_screen("Begin_SignigContracts", at);
  co_await ctx.press(*at);
  co_await ctx.release(*at);

  for (int contract = 1; contract <= 2; ++contract) {
    const std::string which = contract == 1 ? "the first contract" : "the second contract";
    co_await ctx.until([&ctx] { return ctx.is_visible("drawer"); }, "the signing area over " + which);
    co_await ctx.run(sign_until_taken(ctx, "drawer", which), which + " signed");
  }

  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
