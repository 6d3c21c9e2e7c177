/*
 * Draws a frame: each camera in turn, through its post effects if it has any, then the UI on top,
 * into the window or an offscreen image. init must succeed before render draws anything;
 * prepare_next, called between frames, builds the programs that init put off. Impl holds the state
 * the steps share: the target and size render sets, the counters the passes add to, and a pool of
 * images that effects read from and write to. read_pixels takes back whatever target the last
 * render used.
 */
#include "platform/gl/renderer.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/gl/gpu.h"
#include "platform/gl/program.h"
#include "platform/gl/scene_pass.h"
#include "platform/gl/shaders.h"
#include "platform/gl/ui_pass.h"
#include "platform/render/camera.h"
#include "platform/render/post_effect.h"
#include "platform/render/sprite.h"

namespace engine::gl {
namespace {

// A colour image with its framebuffer, optionally with a depth buffer.
struct Offscreen {
  Texture color;
  Renderbuffer depth;
  Framebuffer framebuffer;
  glm::ivec2 size{0};
  bool with_depth = false;
  bool in_use = false;

  // Also serves to resize: assigning the new owners deletes the old GL objects, so any RenderImage
  // taken earlier is stale. make_framebuffer leaves the framebuffer bound, which is what the depth
  // attachment below goes to.
  void make(glm::ivec2 new_size, bool depth_buffer) {
    size = new_size;
    with_depth = depth_buffer;
    color = make_texture(size, nullptr);
    framebuffer = make_framebuffer(color.get());
    depth.reset();
    if (depth_buffer) {
      GLuint rb = 0;
      glGenRenderbuffers(1, &rb);
      depth = Renderbuffer(rb);
      glBindRenderbuffer(GL_RENDERBUFFER, rb);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
    }
  }
  // Bare ids without ownership, good until the next make().
  RenderImage image() const { return {color.get(), framebuffer.get(), size}; }
};

}  // namespace

const uint8_t* Pixels::at(int x, int y) const {
  static const uint8_t zero[4] = {0, 0, 0, 0};
  if (x < 0 || y < 0 || x >= width || y >= height) return zero;
  // Four bytes a pixel, row by row: in an image 4 wide, (2, 1) starts at byte (1 * 4 + 2) * 4 =
  // 24.
  return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
}

struct Renderer::Impl final : PostProcessor {
  TextureCache textures;
  ContentPrograms content;
  ScenePass scene;
  UiPass ui;
  Program copy;
  VertexArray full_screen_vao;
  Buffer full_screen_vertices;
  // Held by pointer so that a reference from acquire() survives the vector growing when a later
  // acquire() adds an image.
  std::vector<std::unique_ptr<Offscreen>> images;
  bool offscreen = false;
  Offscreen own_target;
  GLuint target = 0;
  glm::ivec2 size{0};
  RenderStats stats;
  bool ready = false;
  std::vector<const Program*> later;  // programs the first frame does not draw
  size_t next_later = 0;              // those before it are checked

  // Takes the first free image of the same depth kind and remakes it if its size differs, so after
  // a window resize the pool is refitted instead of growing. The caller gives it back with
  // release(); the contents are whatever the last user left.
  Offscreen& acquire(glm::ivec2 image_size, bool depth) {
    for (auto& image : images) {
      if (!image->in_use && image->with_depth == depth) {
        if (image->size != image_size) image->make(image_size, depth);
        image->in_use = true;
        return *image;
      }
    }
    images.push_back(std::make_unique<Offscreen>());
    images.back()->make(image_size, depth);
    images.back()->in_use = true;
    return *images.back();
  }
  // Only marks the image free and keeps its GL objects for reuse. The frame's own target is not in
  // the pool, so passing it changes nothing.
  void release(const RenderImage& image) {
    for (auto& i : images) {
      if (i->framebuffer.get() == image.framebuffer) i->in_use = false;
    }
  }

  void blit(const RenderImage& source, RenderImage& destination, const Material* material) override {
    const Program* program = &copy;
    if (material) {
      const Program* effect = content.find(material->shader_name());
      // A material whose shader is unknown or does not build falls back to the plain copy, so the
      // picture still reaches the next step.
      if (effect) program = effect;
    }
    ++stats.post_passes;
    glBindFramebuffer(GL_FRAMEBUFFER, destination.framebuffer);
    GLint samples = 0;
    // Asks about the framebuffer bound just above, so the bind must come first. GLES 3.0 does not
    // allow a blit into a multisampled framebuffer; such a window gets the full-screen draw
    // instead.
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (program == &copy && source.size == destination.size && samples == 0) {
      // A plain copy between single-sampled images of one size: the cheapest exact copy.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer);
      glBlitFramebuffer(0, 0, source.size.x, source.size.y, 0, 0, source.size.x, source.size.y, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
      // The blit left separate read and draw bindings; this joins them again on the destination.
      glBindFramebuffer(GL_FRAMEBUFFER, destination.framebuffer);
      return;
    }
    glViewport(0, 0, destination.size.x, destination.size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program->use();
    program->set("_MainTex", 0);
    // Source size over destination size: 800x600 into 400x300 gives (2, 2). The lower bound of 1
    // keeps the division from meeting zero.
    program->set("u_scale", glm::vec2(source.size) / glm::vec2(glm::max(destination.size, glm::ivec2(1))));
    if (material && program != &copy) ContentPrograms::apply(*program, *material);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.texture);
    glBindVertexArray(full_screen_vao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.draw_calls;
  }

  void clear_for(const Camera& camera) {
    const glm::vec4 c = camera.clear_color;
    // Alpha acts as a switch: above 0 the colour is cleared, and to full opacity; at 0 the colour
    // stays, so this camera draws over what is there, with fresh depth.
    if (c.a > 0.0f) {
      glClearColor(c.r, c.g, c.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
  }

  void draw_camera(Engine& engine, const Camera& camera) {
    std::vector<PostEffect*> effects;
    for (PostEffect* e : camera.game_object().get_all<PostEffect>()) {
      if (e->is_active_and_enabled()) effects.push_back(e);
    }
    ++stats.cameras;
    if (effects.empty()) {
      glBindFramebuffer(GL_FRAMEBUFFER, target);
      glViewport(0, 0, size.x, size.y);
      clear_for(camera);
      scene.draw(engine, camera, size, stats);
      return;
    }
    Offscreen& picture = acquire(size, true);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer.get());
    glViewport(0, 0, size.x, size.y);
    // A pooled image still holds an older picture, which a camera with clear alpha 0 would let
    // show through.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    clear_for(camera);
    scene.draw(engine, camera, size, stats);

    RenderImage source = picture.image();
    const RenderImage screen{0, target, size};
    for (size_t i = 0; i < effects.size(); ++i) {
      const bool last = i + 1 == effects.size();
      // The destination is acquired before the source is released, so an effect never reads the
      // image it writes. Two images without depth serve a chain of any length: with three effects
      // the path is picture, A, B, screen, and a fourth would use A again.
      RenderImage destination = last ? screen : acquire(size, false).image();
      effects[i]->on_render_image(*this, source, destination);
      release(source);
      source = destination;
    }
    // The effects leave their own bindings and viewport behind; the next camera or the UI expects
    // the target.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.x, size.y);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init() {
  Impl& r = *impl_;
  // The programs the first frame draws are queued first, so the driver
  // builds them while the glyph atlas is made; their status is asked for
  // once, at the end. Meshes are made when first drawn.
  r.ui.init(r.textures, r.content);
  // The scene takes the UI's program, so the UI must be set up first.
  r.scene.init(r.textures, r.ui.program());
  r.copy = Program("Copy", shaders::kFullScreenVertex, shaders::kCopyFragment, Program::Build::Later);
  const auto scene_later = r.scene.later_programs();
  // Plain pointers, so the programs must stay where they are; copy lives in the Impl, which sits
  // on the heap and does not move with the Renderer.
  r.later = {scene_later[0], scene_later[1], &r.ui.plain_program(), &r.copy};
  r.next_later = 0;
  r.textures.init();
  // One triangle twice the screen's size: its long edge passes through (1, 1), so it covers the
  // whole -1..1 square and the rest is clipped away.
  const float triangle[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
  r.full_screen_vao = make_vertex_array();
  r.full_screen_vertices = make_buffer();
  glBindVertexArray(r.full_screen_vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, r.full_screen_vertices.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  r.ready = r.scene.valid() && r.ui.valid();
  if (!r.ready) Log::warning("The renderer's programs do not build; nothing will be drawn");
  return r.ready;
}

// Returns true while it has queued something, so the caller should call again next frame. With
// four programs that no draw builds earlier, four calls queue one each and the fifth checks the
// last and returns false. A program that fails counts as checked, so the walk goes on.
bool Renderer::prepare_next() {
  Impl& r = *impl_;
  // One walk from where the last call stopped: the program queued then is
  // checked now, a frame later, when the driver has built it; then the next
  // one not checked yet (a draw may have built one meanwhile) is queued.
  for (; r.next_later < r.later.size(); ++r.next_later) {
    const Program& program = *r.later[r.next_later];
    if (program.queued()) program.valid();
    if (!program.checked()) {
      program.build();
      return true;
    }
  }
  return false;
}

void Renderer::set_offscreen(bool offscreen) { impl_->offscreen = offscreen; }

void Renderer::render(Engine& engine, glm::ivec2 framebuffer_size) {
  Impl& r = *impl_;
  r.stats = {};
  // A minimised window may report 0 by 0; at least one pixel keeps textures and divisions valid.
  r.size = glm::max(framebuffer_size, glm::ivec2(1));
  if (!r.ready) return;
  // Read before use(), so that a glyph atlas refresh counts as this frame's upload.
  const int uploads = r.textures.uploads();
  r.textures.use(Sprites::of(engine));
  if (r.offscreen) {
    // own_target starts at size 0 and r.size is at least 1, so the first offscreen frame makes it.
    if (r.own_target.size != r.size) r.own_target.make(r.size, true);
    r.target = r.own_target.framebuffer.get();
  } else {
    r.target = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, r.target);
  glViewport(0, 0, r.size.x, r.size.y);
  // glClear obeys the scissor box, so a leftover one would leave part of the old frame standing.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const Camera* camera : Camera::all(engine)) {
    r.draw_camera(engine, *camera);
  }
  r.ui.draw(engine, r.target, r.size, r.stats);
  r.stats.texture_uploads = r.textures.uploads() - uploads;
  r.stats.gl_objects = live_gl_objects();
  r.scene.first_frame_drawn();
  // A window's swap ends the frame for the driver; an offscreen frame has no
  // swap, and without a flush the driver keeps every frame's queued commands
  // and the vertex data they hold (half a megabyte a frame for a full level).
  if (r.offscreen) glFlush();
}

// Reads the target and size of the last render; before the first one the size is 0 by 0 and the
// result is empty. A window should be read before its swap, after which its contents are not
// guaranteed.
Pixels Renderer::read_pixels() const {
  const Impl& r = *impl_;
  Pixels out;
  out.width = r.size.x;
  out.height = r.size.y;
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, r.target);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL rows start at the bottom.
  const size_t row = static_cast<size_t>(out.width) * 4;
  // Swaps rows from both ends inwards so that row 0 becomes the top: with 5 rows, 0 and 4 change
  // places, then 1 and 3, and row 2 stays.
  for (int y = 0; y < out.height / 2; ++y) {
    std::swap_ranges(out.rgba.begin() + static_cast<long>(static_cast<size_t>(y) * row),
                     out.rgba.begin() + static_cast<long>(static_cast<size_t>(y + 1) * row),
                     out.rgba.begin() + static_cast<long>(static_cast<size_t>(out.height - 1 - y) * row));
  }
  return out;
}

const RenderStats& Renderer::stats() const { return impl_->stats; }

}  // namespace engine::gl
