#include "app/bots/bots.h"

namespace bankday {

BotTask play_sign_contract(BotContext& ctx) {
  std::optional<glm::vec2> at;
  co_await ctx.on_screen("Begin_SignigContracts", at);
  co_await ctx.press(*at);
  co_await ctx.release(*at);

  for (int contract = 1; contract <= 2; ++contract) {
    const std::string which = contract == 1 ? "the first contract" : "the second contract";
    co_await ctx.until([&ctx] { return ctx.is_visible("drawer"); }, "the signing area over " + which);
    co_await ctx.seconds(0.2, "the contract to settle");
    for (int attempt = 0; attempt < 8 && ctx.is_visible("drawer"); ++attempt) {
      std::vector<glm::vec2> stroke;
      co_await ctx.until([&] { return !(stroke = signing_stroke(ctx, attempt)).empty(); }, "the signature line");
      co_await ctx.press(stroke.front());
      for (size_t i = 1; i < stroke.size(); ++i) co_await ctx.move(stroke[i]);
      co_await ctx.release(stroke.back());
      co_await ctx.gone_or_frames("drawer", 20, "the signature to be judged");
    }
    co_await ctx.until([&ctx] { return !ctx.is_visible("drawer"); }, "the signature on " + which + " to be taken");
  }

  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
