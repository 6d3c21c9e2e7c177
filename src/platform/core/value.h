// The one argument a scene control, animation event or tween completion may
// pass to an operation bound by name: nothing, an int, a float, a bool, text,
// an object, or an object with a word about it (a tween's "who moved and what
// to play now").
#pragma once

#include <string>
#include <variant>

#include "platform/base/log.h"
#include "platform/core/ref.h"

namespace engine {

class GameObject;

// Objects are held as Ref<Object> (complete here); value_as_object gives the
// game object back.
struct ObjectRecord {
  Ref<Object> object;
  std::string text;
  friend bool operator==(const ObjectRecord&, const ObjectRecord&) = default;
};

using Value = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>, ObjectRecord>;

inline int value_as_int(const Value& v, int fallback = 0) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return fallback;
}

inline float value_as_float(const Value& v, float fallback = 0.0f) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  return fallback;
}

inline std::string value_as_string(const Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return decimal_text(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto* r = std::get_if<ObjectRecord>(&v)) return r->text;
  return {};
}

// The object an argument names (directly or in a record); null for anything
// else or for an object that no longer lives.
GameObject* value_as_object(const Value& v);

}  // namespace engine
