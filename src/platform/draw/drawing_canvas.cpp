#include "platform/draw/drawing_canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_input.h"

namespace engine {

DrawingCanvas::DrawingCanvas() { bind("Clear", [this] { clear(); }); }

void DrawingCanvas::awake() {
  if (sprite_path.empty()) sprite_path = "draw/" + game_object().path();
  Sprites::of(engine()).add(sprite_path, Image8(std::max(1, resolution.x), std::max(1, resolution.y), background));
  // Show the ink on the surface's own quad unless the scene gave it a picture.
  if (auto* renderer = game_object().get<MeshRenderer>()) {
    if (!renderer->material) renderer->material = Material::make(*Shader::find("Unlit/Texture"));
    if (renderer->material->get_texture("_MainTex").empty()) renderer->material->set_texture("_MainTex", sprite_path);
  }
}

void DrawingCanvas::on_disable() {
  // A stroke cut off by hiding the canvas ends without a pen-up.
  painting_ = false;
  has_last_ = false;
}

void DrawingCanvas::on_destroy() { Sprites::of(engine()).remove(sprite_path); }

const Image8* DrawingCanvas::image() const {
  const Sprite* sprite = Sprites::of(engine()).find(sprite_path);
  return sprite ? &sprite->image : nullptr;
}

void DrawingCanvas::clear() {
  if (Image8* picture = Sprites::of(engine()).modify(sprite_path)) fill(*picture, background);
}

bool DrawingCanvas::project(glm::vec2 screen, StrokePoint& out) const {
  const Camera* camera = Camera::main(engine());
  const Image8* picture = image();
  if (!camera || !picture) return false;
  const Ray ray = camera->screen_point_to_ray(screen);
  const glm::vec3 normal = transform().forward();
  const float facing = glm::dot(normal, ray.direction);
  if (std::abs(facing) < 1e-6f) return false;
  const float distance = glm::dot(transform().position() - ray.origin, normal) / facing;
  if (distance < 0.0f) return false;
  out.screen = screen;
  out.world = ray.at(distance);
  const glm::vec3 local = transform().inverse_transform_point(out.world);
  const glm::vec2 uv(local.x + 0.5f, 0.5f - local.y);  // top row at local +y
  out.pixel = uv * glm::vec2(picture->width, picture->height);
  out.on_canvas = uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f;
  return true;
}

void DrawingCanvas::paint_to(Image8& picture, glm::vec2 screen) {
  StrokePoint point;
  if (!project(screen, point)) {
    has_last_ = false;  // the ray missed the plane: start a new line after it
    return;
  }
  if (has_last_ && glm::distance(point.pixel, last_pixel_) < 0.01f) return;
  stroke_.push_back(point);
  draw_line(picture, has_last_ ? last_pixel_ : point.pixel, point.pixel, brush_size, ink_color, Blend::Max);
  last_pixel_ = point.pixel;
  has_last_ = true;
}

// Every position the pointer passed this frame, joined by lines.
void DrawingCanvas::paint_path() {
  Image8* picture = Sprites::of(engine()).modify(sprite_path);
  if (!picture) return;
  for (glm::vec2 screen : engine().pointer().path()) paint_to(*picture, screen);
}

void DrawingCanvas::update() {
  const Pointer& pointer = engine().pointer();
  if (pointer.pressed()) {
    // Where the press landed: the first point of this frame's path (the
    // pointer may have moved on within the frame).
    const glm::vec2 press = pointer.path().empty() ? pointer.position() : pointer.path().front();
    StrokePoint landing;
    if (!ui_elements_at(engine(), press).empty() || !project(press, landing) || !landing.on_canvas) return;
    painting_ = true;
    has_last_ = false;
    stroke_.clear();
    paint_path();
    pen_down.raise(this, PenEventArgs{{}, press, landing.pixel});
  } else if (painting_) {
    paint_path();
  }
  if (painting_ && pointer.released()) {
    painting_ = false;
    has_last_ = false;
    PenEventArgs args{{}, pointer.position(), stroke_.empty() ? glm::vec2(0.0f) : stroke_.back().pixel};
    pen_up.raise(this, args);
  }
}

}  // namespace engine
