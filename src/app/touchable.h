// What a tap at the pointer would press: a screen button that takes taps, a
// key, a note, an arrow, an alarm button... The desktop window shows a hand
// cursor over it.
#pragma once

namespace engine {
class Engine;
}

namespace bankday {

bool touchable_at_pointer(engine::Engine& engine);

}  // namespace bankday
