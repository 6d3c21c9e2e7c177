#include "app/bot.h"

namespace bankday {

// Compares the names on the passport and the invoice of each customer and
// presses the button that says so. The level pays nothing; its last panel's
// NEXT goes on to the next level.
BotTask play_bank_verify(BotContext& ctx) {
  co_await ctx.tap_when_visible("GamePlay", "the START control to be on the screen");
  for (int customer = 0; customer < 3; ++customer) {
    const std::string step = "customer " + std::to_string(customer + 1) + "'s papers to be on the desk";
    co_await ctx.until([&ctx] { return ctx.is_visible("PassportName") && !ctx.text_of("PassportName").empty(); }, step);
    const bool same = ctx.text_of("PassportName") == ctx.text_of("InvoiceName");
    const std::string right = same ? "VerifyCorrectGreenButton" : "VerifyInorrectRedButton";
    const std::string wrong = same ? "VerifyInorrectRedButton" : "VerifyCorrectGreenButton";
    // A clumsy hand gives the wrong verdict first: the papers shake and wait.
    if (ctx.clumsy()) co_await ctx.tap_when_visible(wrong, "the verdict buttons to be on the screen");
    co_await ctx.tap_when_visible(right, "the verdict buttons to be on the screen");
    co_await ctx.until([&ctx] { return !ctx.is_visible("PassportName"); },
                       "customer " + std::to_string(customer + 1) + "'s papers to be cleared");
  }
  co_await ctx.tap_when_visible("Continue", "the NEXT control on the last panel");
}

}  // namespace bankday
