// Weak references to engine objects: a Ref<T> is a slot index plus a generation.
// Once the object it names is destroyed (or its scene unloaded) the slot's
// generation moves on and the Ref reads as absent, so a late timed sequence or
// event can never reach freed memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  friend bool operator==(Handle, Handle) = default;
};

// Process-wide table of live objects. Only Object registers and retires slots.
class HandleTable {
 public:
  static Handle add(Object* object);
  static void remove(Handle handle);
  static Object* resolve(Handle handle);

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
  static std::vector<uint32_t>& free_list();
};

// Anything a Ref can name: game objects and components.
class Object {
 public:
  Object() : handle_(HandleTable::add(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { HandleTable::remove(handle_); }
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? object->handle() : Handle{}) {}
  Ref(T& object) : handle_(object.handle()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(HandleTable::resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  void reset() { handle_ = {}; }
  Handle handle() const { return handle_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  Handle handle_;
};

}  // namespace engine
