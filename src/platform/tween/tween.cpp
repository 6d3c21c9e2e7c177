#include "platform/tween/tween.h"

#include <algorithm>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/same_math.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // absorbs float drift in summed frame times

// The point at a distance along a polyline with no zero-length segments;
// distances before the start or past the end (an overshooting ease) continue
// the first or last segment.
glm::vec3 point_at(const std::vector<glm::vec3>& points, const std::vector<float>& distance, float d) {
  if (points.size() == 1) return points.back();
  size_t seg = std::upper_bound(distance.begin(), distance.end(), d) - distance.begin();
  seg = std::clamp<size_t>(seg, 1, points.size() - 1);
  const float length = distance[seg] - distance[seg - 1];
  if (length <= 0.0f) return points[seg];  // a step too small to measure
  return glm::mix(points[seg - 1], points[seg], (d - distance[seg - 1]) / length);
}
}  // namespace

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::on_complete(Ref<GameObject> target, std::string operation, Value arg) {
  Tween::Job* job = tweens_->find(id_);
  if (!job) return *this;
  // A null Ref (never named anything) means "the tweened object"; a Ref whose
  // object has died since means nobody.
  const bool to_self = target.handle().generation == 0;
  Ref<GameObject> self = job->object;
  job->done = [self, target, to_self, op = std::move(operation), arg = std::move(arg)] {
    if (GameObject* receiver = to_self ? self.get() : target.get()) receiver->call(op, arg);
  };
  return *this;
}

TweenHandle& TweenHandle::on_complete(Callback<void()> done) {
  if (Tween::Job* job = tweens_->find(id_)) job->done = std::move(done);
  return *this;
}

bool TweenHandle::running() const { return tweens_->find(id_) != nullptr; }

void TweenHandle::cancel() {
  if (Tween::Job* job = tweens_->find(id_)) job->finished = true;
}

// ---------------------------------------------------------------- service

TweenHandle Tween::move_along(GameObject& object, std::vector<glm::vec3> points, float time, float delay,
                              Ease curve) {
  Job job;
  job.kind = Kind::Move;
  job.points = std::move(points);
  job.time = time;
  job.delay = delay;
  job.curve = curve;
  return add(std::move(job), object);
}

TweenHandle Tween::move_to(GameObject& object, glm::vec3 point, float time, float delay, Ease curve) {
  TweenHandle handle = move_along(object, {point}, time, delay, curve);
  find(handle.id())->from_current = true;
  return handle;
}

TweenHandle Tween::rotate_by(GameObject& object, glm::vec3 axis, float turns, float time, float delay,
                             Ease curve) {
  Job job;
  job.kind = Kind::Rotate;
  const float length = glm::length(axis);
  job.axis = length > 0.0f ? axis / length : glm::vec3(0.0f, 1.0f, 0.0f);
  job.radians = turns * 2.0f * std::numbers::pi_v<float>;
  job.time = time;
  job.delay = delay;
  job.curve = curve;
  return add(std::move(job), object);
}

TweenHandle Tween::add(Job job, GameObject& object) {
  job.id = next_id_++;
  job.object = object;
  job.start_time = object.engine().time();
  job.time = std::max(job.time, 0.0f);
  job.delay = std::max(job.delay, 0.0f);
  jobs_.push_back(std::move(job));
  return TweenHandle(*this, jobs_.back().id);
}

Tween::Job* Tween::find(uint64_t id) {
  // Handles are mostly used right after the tween is made: look from the back.
  for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it) {
    if (it->id == id) return it->finished ? nullptr : &*it;
  }
  return nullptr;
}

size_t Tween::running() const {
  return static_cast<size_t>(std::count_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return !j.finished; }));
}

void Tween::begin(Job& job, GameObject& object) {
  job.begun = true;
  if (job.kind == Kind::Rotate) {
    job.from = object.transform().local_rotation;
    return;
  }
  if (job.from_current) job.points.insert(job.points.begin(), object.transform().position());
  // Repeated points add nothing to the path but would make empty segments.
  job.points.erase(std::unique(job.points.begin(), job.points.end()), job.points.end());
  job.distance.assign(job.points.size(), 0.0f);
  for (size_t i = 1; i < job.points.size(); ++i) {
    job.distance[i] = job.distance[i - 1] + glm::distance(job.points[i - 1], job.points[i]);
  }
}

void Tween::apply(const Job& job, GameObject& object, float eased) {
  Transform& t = object.transform();
  if (job.kind == Kind::Rotate) {
    t.local_rotation = job.from * same_angle_axis(job.radians * eased, job.axis);
  } else if (!job.points.empty()) {
    // The end is set from the last point itself, not from the arithmetic.
    t.set_position(eased == 1.0f ? job.points.back() : point_at(job.points, job.distance, eased * job.distance.back()));
  }
}

void Tween::step(Engine& engine, float) {
  const double now = engine.time();
  // Tweens started by a completion wait for the next frame.
  const size_t count = jobs_.size();
  for (size_t i = 0; i < count; ++i) {
    Job& job = jobs_[i];
    if (job.finished) continue;
    GameObject* object = job.object.get();
    if (!object || object->pending_destroy()) {
      job.finished = true;
      continue;
    }
    const double elapsed = now - job.start_time - job.delay;
    if (elapsed + kTimeEpsilon < 0.0) continue;
    if (!job.begun) begin(job, *object);
    const bool ends = elapsed + kTimeEpsilon >= job.time;
    const float progress = ends ? 1.0f : static_cast<float>(elapsed / job.time);
    apply(job, *object, ease(job.curve, progress));
    if (!ends) continue;
    job.finished = true;
    // The completion may add tweens (and so move jobs_): take it out first.
    if (auto done = std::move(job.done)) done();
  }
  std::erase_if(jobs_, [](const Job& j) { return j.finished; });
}

}  // namespace engine
