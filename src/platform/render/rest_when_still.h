// Rest when still: a frame loop asks after each step whether the frame is to
// be drawn. It is when a finger is down or has just lifted, when the
// framebuffer changed size, after wake(), and whenever the picture's key
// (render/picture_key.h) differs from the frame drawn last. While nothing on
// screen moves the loop draws nothing (and the native loop sleeps until an
// event or the next frame's time); the game itself still steps every frame
// with the same frame times, so timed sequences, tweens and animations wake
// the picture the very frame they change it, and replays and bots are alike.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

class Engine;

class RestWhenStill {
 public:
  // After engine.step(): true when this frame is to be drawn (and is then
  // taken as drawn).
  bool should_draw(Engine& engine, glm::ivec2 framebuffer);
  // The next frame is drawn whatever it shows: what was drawn is gone (a
  // window exposed again, a context restored).
  void wake() { drawn_ = false; }
  // This frame is drawn without its key being worked out (a page's first
  // frame, which nothing came before): the next frame is drawn and keyed.
  void draw_unkeyed() {
    drawn_ = false;
    resting_ = false;
    ++drawn_frames_;
  }
  // True when the last answer was "nothing to draw".
  bool resting() const { return resting_; }
  long long frames_drawn() const { return drawn_frames_; }
  long long frames_rested() const { return rested_frames_; }

 private:
  bool drawn_ = false;
  bool resting_ = false;
  uint64_t key_ = 0;
  long long drawn_frames_ = 0;
  long long rested_frames_ = 0;
};

}  // namespace engine
