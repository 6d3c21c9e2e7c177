#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"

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
  auto cams = registry->enabled;
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

glm::mat4 Camera::view() const {
  // Cameras look down their local +z, with +y up and +x to the right of the picture.
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

float Camera::vertical_fov(float aspect) const {
  if (design_aspect <= 0.0f || aspect <= 0.0f || aspect >= design_aspect) return field_of_view;
  const float half_width = std::tan(glm::radians(field_of_view) * 0.5f) * design_aspect;
  return glm::degrees(2.0f * std::atan(half_width / aspect));
}

glm::mat4 Camera::projection(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(vertical_fov(aspect)), aspect, near_clip, far_clip);
}

glm::mat4 Camera::view_projection(glm::ivec2 screen) const {
  const float aspect = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
  return projection(aspect) * view();
}

glm::vec3 Camera::world_to_screen(const glm::vec3& world) const {
  return world_to_screen(world, engine().screen_size());
}

glm::vec3 Camera::world_to_screen(const glm::vec3& world, glm::ivec2 screen) const {
  const glm::vec4 clip = view_projection(screen) * glm::vec4(world, 1.0f);
  const float depth_along = glm::dot(world - transform().position(), transform().forward());
  if (clip.w == 0.0f) return {0.0f, 0.0f, depth_along};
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
  near_point /= near_point.w;
  far_point /= far_point.w;
  const glm::vec3 origin = transform().position();
  return {origin, glm::normalize(glm::vec3(far_point) - glm::vec3(near_point))};
}

}  // namespace engine
