// Tweens: move an object along world points or turn it by a fraction of a turn
// over a time, after a delay, with an ease curve; then call a named operation.
//
//   auto& tweens = engine.service<engine::Tween>();
//   tweens.move_along(car, {start, stop}, 2.5f, 0.1f).on_complete(manager, "CarStopped");
//
// Paths are piecewise linear: the eased progress is a distance along the
// polyline's cumulative length, and the object's world position is set on it
// (it jumps to the first point when the delay is over). Turns are about an axis
// in the object's own (local) frame, composed onto its local rotation as it was
// when the delay ended. At the end the object is put exactly on the last point
// (or the full turn) and then the completion runs, once.
//
// Time is the engine's game time: a tween made during a frame starts counting
// from that frame, like a timed sequence. Several tweens may run on one object;
// each writes its pose every frame in creation order, so the newest wins. A
// tween whose object is destroyed (or marked for destruction) ends silently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/callback.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/core/value.h"
#include "platform/tween/ease.h"

namespace engine {

class GameObject;
class Tween;

// Names one tween, to attach its completion; stays valid (doing nothing) after
// the tween has ended.
class TweenHandle {
 public:
  TweenHandle(Tween& tweens, uint64_t id) : tweens_(&tweens), id_(id) {}

  // At the end calls target->call(operation, arg); with no target (a null
  // Ref), the tweened object itself. A target destroyed by then gets nothing.
  // Setting a completion again replaces the earlier one.
  TweenHandle& on_complete(Ref<GameObject> target, std::string operation, Value arg = {});
  // The same moment, for code that needs more than one Value.
  TweenHandle& on_complete(Callback<void()> done);

  bool running() const;
  void cancel();  // ends it where it is, without completion
  uint64_t id() const { return id_; }

 private:
  Tween* tweens_;
  uint64_t id_;
};

class Tween final : public Service {
 public:
  Phase phase() const override { return Phase::Tweens; }
  void step(Engine& engine, float dt) override;
  void on_scene_unloaded() override { jobs_.clear(); }

  // Along world points (the first is where the move starts).
  TweenHandle move_along(GameObject& object, std::vector<glm::vec3> points, float time, float delay = 0.0f,
                         Ease curve = Ease::OutExpo);
  TweenHandle move_to(GameObject& object, std::vector<glm::vec3> points, float time, float delay = 0.0f,
                      Ease curve = Ease::OutExpo) {
    return move_along(object, std::move(points), time, delay, curve);
  }
  // From wherever the object is when the delay ends to one world point.
  TweenHandle move_to(GameObject& object, glm::vec3 point, float time, float delay = 0.0f,
                      Ease curve = Ease::OutExpo);
  // turns: 0.25 is a quarter turn; the sign follows the usual right-hand
  // quaternion rule about the axis (+0.25 about y takes forward +z to +x).
  TweenHandle rotate_by(GameObject& object, glm::vec3 axis, float turns, float time, float delay = 0.0f,
                        Ease curve = Ease::OutExpo);

  size_t running() const;

 private:
  friend class TweenHandle;
  enum class Kind { Move, Rotate };
  struct Job {
    uint64_t id = 0;
    Ref<GameObject> object;
    Kind kind = Kind::Move;
    double start_time = 0.0;
    float delay = 0.0f;
    float time = 0.0f;
    Ease curve = Ease::OutExpo;
    bool begun = false;
    bool finished = false;
    bool from_current = false;            // move_to: the start point is taken when it begins
    std::vector<glm::vec3> points;        // move
    std::vector<float> distance;          // move: cumulative length up to each point
    glm::vec3 axis{0.0f, 1.0f, 0.0f};     // rotate, unit length
    float radians = 0.0f;                 // rotate
    glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};  // rotate: local rotation when it began
    Callback<void()> done;
  };

  TweenHandle add(Job job, GameObject& object);
  Job* find(uint64_t id);
  static void begin(Job& job, GameObject& object);
  static void apply(const Job& job, GameObject& object, float eased);

  std::vector<Job> jobs_;
  uint64_t next_id_ = 1;
};

}  // namespace engine
