// The fields a component needs its scene to wire before it can run. A
// component lists them in `required(RequiredFields&)`; when it wakes the
// engine asks, and for every one left unset writes a warning naming the
// scene, the object, the component and the field, and keeps the component
// switched off (no awake, start, update, operations or physics callbacks),
// so a scene wired wrong says so instead of reaching for what is not there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

namespace engine {

class RequiredFields {
 public:
  template <class T>
  void ref(std::string_view name, const Ref<T>& field) {
    if (!field) missing_.emplace_back(name);
  }
  // A list of references: at least one, and none of them unset.
  template <class T>
  void refs(std::string_view name, const std::vector<Ref<T>>& fields) {
    if (fields.empty()) missing_.push_back(std::string(name) + " (empty)");
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!fields[i]) missing_.push_back(std::string(name) + "[" + std::to_string(i) + "]");
    }
  }

  const std::vector<std::string>& missing() const { return missing_; }

 private:
  std::vector<std::string> missing_;
};

}  // namespace engine
