#include <cctype>

#include "app/bots/bots.h"

namespace bankday {
namespace {

// The five digits the verification page asks for, once it shows them.
std::string code_shown(BotContext& ctx) {
  std::string code = ctx.text_of("lastVerification");
  if (code.size() != 5) return {};
  for (char c : code) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  }
  return code;
}

}  // namespace

BotTask play_bank_account(BotContext& ctx) {
  co_await ctx.tap_when_visible("BeginATM", "the START control to be on the screen");
  // LOG IN again while it stays up: a tap lost to a turn of the screen leaves it there.
  std::string code;
  for (int attempt = 0; attempt < 4 && code.empty() && (attempt == 0 || ctx.is_visible("DisplayAccountInfo")); ++attempt) {
    co_await ctx.tap_when_visible("DisplayAccountInfo", "the LOG IN button after the password types itself", 0.0, attempt > 0);
    const double tapped = ctx.engine().time();
    co_await ctx.until([&] { return !(code = code_shown(ctx)).empty() || ctx.engine().time() > tapped + 3.0; },
                       "the verification code to be shown");
  }
  co_await ctx.until([&] { return !(code = code_shown(ctx)).empty(); }, "the verification code to be shown");
  co_await ctx.seconds(0.8, "the PIN pad to rise");
  // A clumsy hand starts with a wrong digit (the field turns red; ESC clears it).
  if (ctx.clumsy()) {
    co_await ctx.tap_when_visible(wrong_first_key(code), "a wrong key to be on the screen", 0.0, true);
  }
  // Typed until the field shows the code (a clumsy hand clears and types
  // again what went astray), then ENTER until the verification page goes.
  for (int attempt = 0; attempt < 8 && ctx.text_of("printedInput") != code; ++attempt) {
    if (!ctx.text_of("printedInput").empty()) co_await ctx.tap_when_visible("Esc", "the ESC key to be on the screen", 0.0, true);
    for (char digit : code) {
      co_await ctx.tap_when_visible(std::string("Key") + digit, std::string("the key ") + digit + " to be on the screen", 0.0, true);
    }
  }
  // Once taken ("Logging in..."), the pad goes down under the counter and away.
  for (int press = 0; press < 3 && ctx.is_visible("Screen3") && !ctx.is_visible("spinner2"); ++press) {
    co_await ctx.tap_when_visible("Enter_keyCap", "the ENTER key to be on the screen", 0.0, true);
    co_await ctx.frames(1);
  }
  co_await ctx.until([&ctx] { return ctx.is_visible("Screen4"); }, "the account page after ENTER");
  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
