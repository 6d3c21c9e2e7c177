// Draws what one camera sees of the 3D scene: opaque meshes batched by
// program, mesh and texture (one instanced draw per batch), then everything
// transparent back to front (contact shadows first, then meshes, sprites, 3D
// text, particles), merging neighbours that share a program and texture into
// one draw. Idle motion (render/idle_motion.h) moves what is drawn only.
// The first frame draws its sprites, shadows and 3D text with the screen
// UI's program, which draws them alike: two programs fewer to build and run
// before the first picture. Later frames have their own.
#pragma once

#include <array>
#include <utility>
#include <glm/glm.hpp>
#include <vector>

#include "platform/gl/gpu.h"
#include "platform/gl/program.h"
#include "platform/gl/render_stats.h"
#include "platform/render/contact_shadow.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"

namespace engine {
class Engine;
class Camera;
class Material;
class Transform;
}  // namespace engine

namespace engine::gl {

class ScenePass {
 public:
  // Queues the mesh program's build (meshes are made when first drawn);
  // `stand_in` is the screen UI's program, which draws the first frame's
  // sprites and text.
  void init(TextureCache& textures, const Program& stand_in);
  // Waits for the mesh program: false when it did not build.
  bool valid() const;
  // The programs the first frame does without (each is otherwise built
  // when first drawn after it).
  std::array<const Program*, 2> later_programs() const { return {&sprite_, &text_}; }
  // Sprites and text go to their own programs from now on.
  void first_frame_drawn() { first_frame_ = false; }
  // Into the bound framebuffer, whose viewport is size.
  void draw(Engine& engine, const Camera& camera, glm::ivec2 size, RenderStats& stats);

 private:
  struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
    glm::vec4 emission;
  };
  struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  // What may share one draw call.
  struct Key {
    const Program* program = nullptr;
    bool lit = false;  // the mesh program's u_lit
    GLuint texture = 0;
    int mesh = -1;  // Mesh as int; -1: world quads
    bool mirrored = false;
    bool additive = false;
    bool pulled = false;  // contact shadows: pulled towards the eye off their surface
    auto operator<=>(const Key&) const = default;
  };
  struct Item {
    Key key;
    float depth = 0.0f;
    size_t first = 0, count = 0;  // instances or quad vertices, in the collect buffers
  };
  struct GpuMesh {
    VertexArray vao;
    Buffer vertices, indices;
    GLsizei index_count = 0;
  };
  // Mesh as int, made on first use.
  const GpuMesh& gpu_mesh(int mesh);
  // The program that draws quads meant for `own` this frame.
  const Program* quad_program(const Program& own) const;

  // A pose as drawn: the world pose with the idle motion of the object and
  // its parents, and the contact-shadow group it belongs to (-1: none).
  struct Drawn {
    glm::mat4 model;
    int group;
  };
  Drawn drawn(const Transform& transform) const;
  void collect(Engine& engine, const LightLook& look, const glm::vec3& eye, const glm::vec3& forward,
               const glm::vec3& right, const glm::vec3& up);
  void add_mesh(const MeshRenderer& renderer, const glm::vec3& eye, const glm::vec3& forward);
  // Two triangles over the corners top left, top right, bottom right, bottom left.
  static void push_quad(std::vector<QuadVertex>& out, const glm::vec3 (&corner)[4], glm::vec2 uv_min, glm::vec2 uv_max,
                        glm::vec4 color);
  void add_quads(Key key, float depth, const std::vector<QuadVertex>& vertices);
  void draw_items(std::vector<Item>& items, bool sorted_by_depth, const glm::mat4& view_projection,
                  const LightLook& look, const glm::vec3& eye, RenderStats& stats);
  void draw_instances(const Key& key, size_t first, size_t count, RenderStats& stats);
  void draw_quads(const Key& key, size_t first, size_t count, RenderStats& stats);

  TextureCache* textures_ = nullptr;
  std::array<GpuMesh, 6> meshes_;
  Program mesh_, sprite_, text_;
  const Program* stand_in_ = nullptr;
  bool first_frame_ = true;
  StreamBuffer instance_buffer_, quad_buffer_;
  VertexArray quad_vao_;

  std::vector<Item> opaque_, transparent_;
  std::vector<Instance> instances_, sorted_instances_;
  std::vector<QuadVertex> quads_, sorted_quads_;
  std::vector<QuadVertex> scratch_;
  std::vector<ShadowBody> bodies_;                                // the opaque meshes, for contact shadows
  std::vector<std::pair<const Transform*, glm::mat4>> moving_;   // idle and eased motion, as a change of world pose
  std::vector<const Transform*> groups_;                          // trees that cast one shadow
};

}  // namespace engine::gl
