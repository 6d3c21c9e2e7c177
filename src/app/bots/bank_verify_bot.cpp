#include "app/bot.h"

namespace bankday {

// Compares the names on the passport and the invoice of each customer and
// presses the button that says so. The level pays nothing and ends at its
// last panel; the autoplay goes on from there as its NEXT control would.
BotTask play_bank_verify(BotContext& ctx) {
  co_await ctx.tap_when_visible("GamePlay", "the START control to be on the screen");
  for (int customer = 0; customer < 3; ++customer) {
    const std::string step = "customer " + std::to_string(customer + 1) + "'s papers to be on the desk";
    co_await ctx.until([&ctx] { return ctx.is_visible("PassportName") && !ctx.text_of("PassportName").empty(); }, step);
    const bool same = ctx.text_of("PassportName") == ctx.text_of("InvoiceName");
    co_await ctx.tap_when_visible(same ? "VerifyCorrectGreenButton" : "VerifyInorrectRedButton",
                                  "the verdict buttons to be on the screen");
    co_await ctx.until([&ctx] { return !ctx.is_visible("PassportName"); },
                       "customer " + std::to_string(customer + 1) + "'s papers to be cleared");
  }
  co_await ctx.visible("Continue");
  ctx.level_stops_here();
}

}  // namespace bankday
