/*
 * Passes full-screen queries and requests to the page and caches nothing, so each query asks the
 * page afresh.
 */
#include "platform/web/web_display.h"

extern "C" {
void bankday_web_display_listen(const char* selector);
int bankday_web_display_state();
void bankday_web_display_set(int on);
}

namespace engine::web {

namespace {
// Bits tested separately in the page's state: 3 sets both, 2 means full screen without can_switch.
constexpr int kCanSwitch = 1;
constexpr int kFullScreen = 2;
}  // namespace

WebDisplay::WebDisplay(const std::string& canvas_selector) { bankday_web_display_listen(canvas_selector.c_str()); }

bool WebDisplay::can_switch() const { return (bankday_web_display_state() & kCanSwitch) != 0; }

bool WebDisplay::full_screen() const { return (bankday_web_display_state() & kFullScreen) != 0; }

void WebDisplay::set_full_screen(bool on) { bankday_web_display_set(on ? 1 : 0); }

}  // namespace engine::web
