// A key of everything the renderer reads to draw an engine at one size: the
// cameras as they see at that size, the enabled mesh, sprite, text and
// particle renderers with their world poses, materials and sprites' versions,
// camera effects, and the screen UI in its draw order. Two frames with the
// same key draw the same picture, so a loop can leave a still one undrawn
// (render/rest_when_still.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace engine {

class Engine;
class Material;
class Sprites;

// A 64-bit hash built word by word: a change in any one word always changes
// the result (each step is a bijection of the state).
class PictureKey {
 public:
  // Sprites are looked up in this registry (their engine's); none: no versions.
  explicit PictureKey(const Sprites* sprites = nullptr) : sprites_(sprites) {}

  void add(uint64_t word) {
    state_ ^= word * 0x9E3779B97F4A7C15ull;
    state_ = ((state_ << 31) | (state_ >> 33)) * 0xBF58476D1CE4E5B9ull;
  }
  void add(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    add(uint64_t{bits});
  }
  void add(int value) { add(static_cast<uint64_t>(static_cast<int64_t>(value))); }
  void add(bool value) { add(uint64_t{value ? 1u : 0u}); }
  void add(const void* pointer) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer))); }
  void add(glm::vec2 v) { add(v.x), add(v.y); }
  void add(glm::ivec2 v) { add(v.x), add(v.y); }
  void add(const glm::vec3& v) { add(v.x), add(v.y), add(v.z); }
  void add(const glm::vec4& v) { add(v.x), add(v.y), add(v.z), add(v.w); }
  void add(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) add(m[c]);
  }
  void add(const std::string& text);
  // Its shader and every property (what it holds, not its version: code that
  // sets the same colour every frame leaves the key alone).
  void add(const Material* material);
  // A sprite by path with its version (0 when there is none).
  void add_sprite(const std::string& path);

  uint64_t value() const { return state_; }

 private:
  const Sprites* sprites_;
  uint64_t state_ = 0x243F6A8885A308D3ull;
};

uint64_t picture_key(Engine& engine, glm::ivec2 framebuffer);

}  // namespace engine
