/*
 * Turns a camera's transform, lens and optional play area into matrices, pixel positions and rays
 * for a given screen size. vertical_fov() and play_rect() feed eye(), which solves where the
 * camera stands; view() looks from there, and view_projection() joins that to the lens.
 * world_to_screen() applies this product and screen_point_to_ray() inverts it, so the two agree
 * only when given the same screen size. Nothing is cached: each call solves the eye again. Enabled
 * cameras add themselves to the engine's CameraRegistry, which main() and all() read.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/base/stable_order.h"
#include "platform/core/engine.h"
#include "platform/core/same_math.h"

namespace engine {

void Camera::on_enable() { engine().service<CameraRegistry>().enabled.push_back(this); }
void Camera::on_disable() { std::erase(engine().service<CameraRegistry>().enabled, this); }

Camera* Camera::main(const Engine& engine) {
  const auto* registry = engine.find_service<CameraRegistry>();
  if (!registry) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : registry->enabled) {
    if (c->game_object().tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::all(const Engine& engine) {
  const auto* registry = engine.find_service<CameraRegistry>();
  if (!registry) return {};
  // A copy, so that sorting by depth leaves the registry in enable order, which main() depends on.
  auto cams = registry->enabled;
  sort_stably(cams, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cams;
}

glm::vec4 Camera::play_rect(glm::ivec2 screen) const {
  const glm::vec2 size(screen);
  if (!play_area) return {0.0f, 0.0f, size};
  const ScreenTraits& traits = engine().screen_traits();
  const glm::vec4 safe = safe_rect(screen, traits);
  const glm::vec4 bands = play_area->tall_margins && screen.y > screen.x ? *play_area->tall_margins : play_area->margins;
  // Margins are in CSS pixels and the rect in screen pixels: a band of 40 at ratio 3 takes 120.
  const glm::vec4 m = bands * std::max(traits.pixel_ratio, 0.01f);
  const glm::vec2 at = glm::vec2(safe.x, safe.y) + glm::vec2(m.x, m.y);
  // Bands wider than the screen still leave one pixel each way, so eye() gets high > low on both
  // axes.
  const glm::vec2 extent = glm::max(glm::vec2(safe.z, safe.w) - glm::vec2(m.z, m.w) - at, glm::vec2(1.0f));
  return {at, extent};
}

glm::vec3 Camera::eye(glm::ivec2 screen) const {
  const Transform& t = transform();
  const glm::vec3 start = t.position();
  // An empty screen has no aspect to divide by, so the fit is skipped.
  if (!play_area || screen.x <= 0 || screen.y <= 0) return start;
  const glm::vec3 axes[3] = {t.right(), t.up(), t.forward()};
  const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
  const float tan_y = same_tan(glm::radians(vertical_fov(aspect)) * 0.5f);
  const float tans[2] = {tan_y * aspect, tan_y};

  // The safe rect in normalised device units, per axis: [low, high].
  const glm::vec4 rect = play_rect(screen);
  const glm::vec2 size(screen);
  // Pixel y runs down and device y runs up, so the rect's bottom edge gives the low bound. On a
  // screen 1000 high, a rect from y 100 with height 700 gives low -0.6 and high 0.8.
  const float low[2] = {rect.x / size.x * 2.0f - 1.0f, 1.0f - (rect.y + rect.w) / size.y * 2.0f};
  const float high[2] = {(rect.x + rect.z) / size.x * 2.0f - 1.0f, 1.0f - rect.y / size.y * 2.0f};

  // The box's corners in the camera's axes, measured from the start.
  glm::vec3 corners[8];
  // The bits of i choose min or max per axis: i = 5 takes max x, min y, max z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c{(i & 1) ? play_area->max.x : play_area->min.x, (i & 2) ? play_area->max.y : play_area->min.y,
                      (i & 4) ? play_area->max.z : play_area->min.z};
    for (int a = 0; a < 3; ++a) corners[i][a] = glm::dot(c - start, axes[a]);
  }

  // A corner p shows inside [low, high] on an axis when, seen from an offset
  // e, low * tan * (p.z - e.z) <= p.a - e.a <= high * tan * (p.z - e.z): linear
  // in e. Per axis, the farthest forward e.z that leaves room for some e.a,
  // then e.a in the middle of the room left.
  float forward = std::numeric_limits<float>::max();
  // The nearest corner must stay at least near_clip ahead, or the near plane would cut the box.
  for (const glm::vec3& c : corners) forward = std::min(forward, c.z - near_clip);
  // Each corner allows a range of sideways offsets at forward offset ez; [lo, hi] is where all
  // eight ranges overlap. lo > hi means the box does not fit from there.
  auto bounds = [&](int a, float ez, float& lo, float& hi) {
    lo = -std::numeric_limits<float>::max();
    hi = std::numeric_limits<float>::max();
    for (const glm::vec3& c : corners) {
      hi = std::min(hi, c[a] - low[a] * tans[a] * (c.z - ez));
      lo = std::max(lo, c[a] - high[a] * tans[a] * (c.z - ez));
    }
  };
  for (int a = 0; a < 2; ++a) {
    float lo = 0.0f, hi = 0.0f;
    bounds(a, 0.0f, lo, hi);
    // hi - lo shrinks by (high - low) * tan for each unit forward.
    const float rate = (high[a] - low[a]) * tans[a];
    // The room is linear in the forward offset, so measuring it once at 0 gives the exact limit.
    // Room 6 at rate 0.5 allows 12 forward; room -3 forces the camera 6 back.
    if (rate > 0.0f) forward = std::min(forward, (hi - lo) / rate);
  }
  glm::vec3 offset{0.0f, 0.0f, forward};
  for (int a = 0; a < 2; ++a) {
    float lo = 0.0f, hi = 0.0f;
    bounds(a, forward, lo, hi);
    offset[a] = (lo + hi) * 0.5f;
  }
  return start + axes[0] * offset.x + axes[1] * offset.y + axes[2] * offset.z;
}

glm::mat4 Camera::view(glm::ivec2 screen) const {
  // Cameras look down their local +z, with +y up and +x to the right of the picture.
  const Transform& t = transform();
  const glm::vec3 at = eye(screen);
  return glm::lookAtLH(at, at + t.forward(), t.up());
}

float Camera::vertical_fov(float aspect) const {
  if (design_aspect <= 0.0f || aspect <= 0.0f || aspect >= design_aspect) return field_of_view;
  // Keeps the horizontal half width of the design shape. With 60 degrees and design_aspect 1.5, an
  // aspect of 0.75 gives 0.866 / 0.75 = 1.155, so about 98 degrees.
  const float half_width = same_tan(glm::radians(field_of_view) * 0.5f) * design_aspect;
  return glm::degrees(2.0f * same_atan(half_width / aspect));
}

glm::mat4 Camera::projection(float aspect) const {
  // Depth runs from -1 to 1 here; screen_point_to_ray() unprojects at those two values, so they
  // must change together.
  return glm::perspectiveLH_NO(glm::radians(vertical_fov(aspect)), aspect, near_clip, far_clip);
}

glm::mat4 Camera::view_projection(glm::ivec2 screen) const {
  const float aspect = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
  return projection(aspect) * view(screen);
}

glm::vec3 Camera::world_to_screen(const glm::vec3& world) const {
  return world_to_screen(world, engine().screen_size());
}

glm::vec3 Camera::world_to_screen(const glm::vec3& world, glm::ivec2 screen) const {
  const glm::vec4 clip = view_projection(screen) * glm::vec4(world, 1.0f);
  const float depth_along = glm::dot(world - eye(screen), transform().forward());
  if (clip.w == 0.0f) return {0.0f, 0.0f, depth_along};
  // Behind the camera w is negative and the divide mirrors x and y, so the pixel means something
  // only when the returned z is positive.
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(screen.x), (0.5f - ndc.y * 0.5f) * static_cast<float>(screen.y),
          depth_along};
}

Ray Camera::screen_point_to_ray(glm::vec2 p) const { return screen_point_to_ray(p, engine().screen_size()); }

Ray Camera::screen_point_to_ray(glm::vec2 p, glm::ivec2 screen) const {
  const float ndc_x = screen.x > 0 ? p.x / static_cast<float>(screen.x) * 2.0f - 1.0f : 0.0f;
  const float ndc_y = screen.y > 0 ? 1.0f - p.y / static_cast<float>(screen.y) * 2.0f : 0.0f;
  const glm::mat4 inv = glm::inverse(view_projection(screen));
  glm::vec4 near_point = inv * glm::vec4(ndc_x, ndc_y, -1.0f, 1.0f);
  glm::vec4 far_point = inv * glm::vec4(ndc_x, ndc_y, 1.0f, 1.0f);
  // The inverse gives homogeneous points, which become world positions only after dividing by w.
  near_point /= near_point.w;
  far_point /= far_point.w;
  // The ray starts at the eye, not on the near plane, so distances along it count from where the
  // camera stands.
  const glm::vec3 origin = eye(screen);
  return {origin, glm::normalize(glm::vec3(far_point) - glm::vec3(near_point))};
}

}  // namespace engine
