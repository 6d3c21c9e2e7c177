#include "app/bot.h"

namespace bankday {

// The boot scene hands over by itself; the player only watches.
BotTask play_boot(BotContext& ctx) {
  co_await ctx.visible("Title");
  co_await ctx.until([&ctx] { return ctx.engine().active_scene_index() != 0; }, "the boot scene to hand over");
}

}  // namespace bankday
