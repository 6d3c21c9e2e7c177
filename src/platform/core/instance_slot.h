// The one instance of a class in an engine (a level's manager, the tube
// station, the signing desk): an engine service holding a weak reference, so
// a second engine in the same process keeps its own and never reaches this
// one's. A component registers itself (usually in awake) and others look it
// up through the engine they belong to.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {

template <class T>
class InstanceSlot final : public Service {
 public:
  Phase phase() const override { return Phase::Never; }
  void step(Engine&, float) override {}

  Ref<T> instance;
};

// The instance registered in this engine; reads absent when none was, or
// once it is gone.
template <class T>
Ref<T> instance_of(const Engine& engine) {
  const auto* slot = engine.find_service<InstanceSlot<T>>();
  return slot ? slot->instance : Ref<T>();
}

template <class T>
void set_instance(Engine& engine, T* instance) {
  engine.service<InstanceSlot<T>>().instance = instance;
}

}  // namespace engine
