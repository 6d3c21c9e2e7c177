// Test helper: a component that answers named operations and writes down each
// call (operation, argument, and where its object stood at that moment).
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/core/value.h"

struct RecordedCall {
  std::string operation;
  engine::Value arg;
  glm::vec3 position;
  double time;
};

class CallRecorder : public engine::Component {
 public:
  explicit CallRecorder(std::vector<std::string> operations) {
    for (auto& name : operations) {
      bind_with_arg(name, [this, name](const engine::Value& arg) {
        calls.push_back({name, arg, transform().position(), engine().time()});
      });
    }
  }
  std::vector<RecordedCall> calls;

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.operation);
    return out;
  }
};
