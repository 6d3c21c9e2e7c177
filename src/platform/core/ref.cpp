/*
 * Hands out index-and-generation handles for live objects and reuses freed slots. Removing an
 * object bumps its slot's generation, so an old handle stays absent even after reuse: {1, 1} no
 * longer resolves once slot 1 is at generation 2.
 */
#include "platform/core/ref.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::slots() {
  static std::vector<Slot> table(1);  // slot 0 is never used
  return table;
}

std::vector<uint32_t>& HandleTable::free_list() {
  static std::vector<uint32_t> list;
  return list;
}

Handle HandleTable::add(Object* object) {
  auto& table = slots();
  auto& free = free_list();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(table.size());
    table.push_back({});
  }
  table[index].object = object;
  return {index, table[index].generation};
}

void HandleTable::remove(Handle handle) {
  auto& table = slots();
  if (handle.index == 0 || handle.index >= table.size()) return;
  Slot& slot = table[handle.index];
  // A stale handle must not free the slot again, or two objects could end up sharing it.
  if (slot.generation != handle.generation) return;
  slot.object = nullptr;
  // Wrapping skips 0, which is kept for empty handles.
  if (++slot.generation == 0) slot.generation = 1;
  free_list().push_back(handle.index);
}

Object* HandleTable::resolve(Handle handle) {
  auto& table = slots();
  if (handle.index == 0 || handle.index >= table.size()) return nullptr;
  const Slot& slot = table[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace engine
