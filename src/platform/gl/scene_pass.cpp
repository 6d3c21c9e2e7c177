
#include "platform/gl/scene_pass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/stable_order.h"
#include "platform/core/engine.h"
#include "platform/gl/font.h"
#include "platform/gl/geometry.h"
#include "platform/gl/shaders.h"
#include "platform/render/camera.h"
#include "platform/render/contact_shadow.h"
#include "platform/render/eased_motion.h"
#include "platform/render/idle_motion.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace engine::gl {
namespace {

// Contact shadows take a cool dark tint rather than black.
const glm::vec3 kShadowTint{0.05f, 0.06f, 0.12f};

// What a primitive covers, as a map from the unit box (Mesh's sizes).
glm::mat4 unit_box(Mesh mesh) {
  // The flat shapes get a scale of zero on one axis, so their matrix has no inverse.
  switch (mesh) {
    case Mesh::Cylinder:
    case Mesh::Capsule: return glm::scale(glm::mat4(1.0f), {1.0f, 2.0f, 1.0f});
    case Mesh::Plane: return glm::scale(glm::mat4(1.0f), {10.0f, 0.0f, 10.0f});
    case Mesh::Quad: return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, 0.0f});
    default: return glm::mat4(1.0f);
  }
}

// Records the buffer bound to GL_ARRAY_BUFFER at the time of the call into the bound vertex array,
// so both must be bound before. Divisor 0 steps the attribute per vertex, 1 per instance.
void attribute(GLuint slot, int components, GLsizei stride, size_t offset, GLuint divisor = 0) {
  glEnableVertexAttribArray(slot);
  // GL takes a buffer offset as a pointer.
  glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
  glVertexAttribDivisor(slot, divisor);
}

// rfind with position 0 can match only at the start, which makes it a prefix test: "Unlit/Color"
// matches, "My/Unlit/Color" does not. A name that matches none of these counts as lit.
bool is_unlit(const std::string& shader) {
  return shader.rfind("Unlit/", 0) == 0 || shader == "Sprites/Default" || shader == "UI/Default" ||
         shader.rfind("Particles/", 0) == 0;
}

}  // namespace

// Keeps the addresses of both arguments, so they must outlive this pass.
void ScenePass::init(TextureCache& textures, const Program& stand_in) {
  textures_ = &textures;
  stand_in_ = &stand_in;
  first_frame_ = true;
  // Lit and unlit meshes are one program that u_lit switches; contact shadows
  // are the sprite program over the baked blob texture (the software
  // renderer draws that fast), told apart in their key.
  mesh_ = Program("Mesh", shaders::kMeshVertex, shaders::kMeshFragment);
  sprite_ = Program("Sprites", shaders::kQuadVertex, shaders::kSpriteFragment, Program::Build::Later);
  text_ = Program("Text", shaders::kQuadVertex, shaders::kTextFragment, Program::Build::Later);

  instance_buffer_.upload(nullptr, 0);
  quad_vao_ = make_vertex_array();
  // The vertex array below records this buffer's id once and draw_quads() does not set the
  // attributes again, so later uploads must keep the same id.
  quad_buffer_.upload(nullptr, 0);
  glBindVertexArray(quad_vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, quad_buffer_.id());
  attribute(kPosition, 3, sizeof(QuadVertex), offsetof(QuadVertex, position));
  attribute(kUv, 2, sizeof(QuadVertex), offsetof(QuadVertex, uv));
  attribute(kColor, 4, sizeof(QuadVertex), offsetof(QuadVertex, color));
  glBindVertexArray(0);
}

// Made when first drawn: a start screen draws only a few of the shapes, and
// making the others (the sphere's most of all) held up its first frame.
const ScenePass::GpuMesh& ScenePass::gpu_mesh(int mesh) {
  // The index goes straight into the array, so -1 (world quads) must not get here; draw_items()
  // sends those to draw_quads(). Leaves the new mesh's vertex array bound when it builds one.
  GpuMesh& gpu = meshes_[static_cast<size_t>(mesh)];
  if (gpu.vao) return gpu;
  const MeshData data = build_mesh(static_cast<Mesh>(mesh));
  gpu.vao = make_vertex_array();
  gpu.vertices = make_buffer();
  gpu.indices = make_buffer();
  gpu.index_count = static_cast<GLsizei>(data.indices.size());
  // Bound before the index buffer, because the element buffer binding is stored in the vertex
  // array; a draw then needs only the vertex array to find its indices.
  glBindVertexArray(gpu.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  attribute(kPosition, 3, sizeof(Vertex), offsetof(Vertex, position));
  attribute(kNormal, 3, sizeof(Vertex), offsetof(Vertex, normal));
  attribute(kUv, 2, sizeof(Vertex), offsetof(Vertex, uv));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  return gpu;
}

bool ScenePass::valid() const { return mesh_.valid(); }

// The UI program's image mode is colour times texture and its text mode the
// text program's glyph edge, with the same vertex transform: the same
// picture. It also stands in while a program's build is queued (it is
// checked a frame later, when the driver has built it) and for one that did
// not build.
const Program* ScenePass::quad_program(const Program& own) const {
  // queued() is asked before valid(), since valid() waits for a build. The result goes into the
  // batch key, where draw_items() compares it with stand_in_ to set up the extra inputs that
  // program needs.
  return !first_frame_ && !own.queued() && own.valid() ? &own : stand_in_;
}

ScenePass::Drawn ScenePass::drawn(const Transform& transform) const {
  // The deltas are changes in world space, so each multiplies from the left: with delta A on the
  // object and B on its parent, the result is B * A * world.
  Drawn out{transform.local_to_world(), -1};
  if (moving_.empty() && groups_.empty()) return out;
  // Innermost first: an outer motion carries the inner one along.
  for (const Transform* t = &transform; t; t = t->parent()) {
    for (const auto& [at, delta] : moving_) {
      if (at == t) out.model = delta * out.model;
    }
    // The nearest group up the tree wins; once one is found, groups further out are ignored.
    if (out.group < 0) {
      for (size_t g = 0; g < groups_.size(); ++g) {
        if (groups_[g] == t) out.group = static_cast<int>(g);
      }
    }
  }
  return out;
}

// The material must not be null; collect() checks that. The mesh is placed with its motion
// applied, so its depth and its contact shadow follow what is drawn, not the resting pose.
void ScenePass::add_mesh(const MeshRenderer& renderer, const glm::vec3& eye, const glm::vec3& forward) {
  const Material& material = *renderer.material;
  const TextureInfo texture = textures_->sprite(material.get_texture("_MainTex"));
  const Drawn pose = drawn(renderer.transform());
  const glm::mat4& model = pose.model;
  // Brightened: lit a little more by its own colour, on every face alike.
  const glm::vec4 colour = material.color();
  // With brighten 0.25, a red of 0.8 adds 0.2. The shader adds emission after the light, which is
  // why it does not depend on the face's direction.
  const glm::vec4 glow = glm::vec4(glm::vec3(colour) * std::clamp(renderer.brighten, 0.0f, 1.0f), 0.0f);
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a scale
  // of (2, 1, 1) takes normals by (0.5, 1, 1). The shader normalizes the result.
  Instance instance{model, glm::inverseTranspose(glm::mat3(model)), colour,
                    material.get_color("_EmissionColor", glm::vec4(0.0f)) + glow};
  Item item;
  // A negative determinant means the transform mirrors, as a scale of (-1, 1, 1) does; two
  // negative axes cancel out. Mirrored meshes need the opposite winding, so they cannot share a
  // batch with the others.
  item.key = {&mesh_, !is_unlit(material.shader_name()), texture.id, static_cast<int>(renderer.mesh),
              glm::determinant(glm::mat3(model)) < 0};
  // Distance along the view direction to the object's origin, not to its nearest surface.
  item.depth = glm::dot(glm::vec3(model[3]) - eye, forward);
  item.first = instances_.size();
  item.count = 1;
  instances_.push_back(instance);
  const bool see_through = material.transparent() || texture.has_alpha;
  (see_through ? transparent_ : opaque_).push_back(item);
  // See-through meshes do not become bodies, so they take no part in contact shadows.
  if (!see_through) {
    const bool round = renderer.mesh == Mesh::Sphere || renderer.mesh == Mesh::Cylinder || renderer.mesh == Mesh::Capsule;
    bodies_.push_back({model * unit_box(renderer.mesh), pose.group, renderer.cast_shadows, round});
  }
}

// The whole list becomes one item with one depth, so a text or a particle system is sorted as a
// unit and its quads keep the order they were pushed in.
void ScenePass::add_quads(Key key, float depth, const std::vector<QuadVertex>& vertices) {
  if (vertices.empty()) return;
  Item item;
  item.key = key;
  item.depth = depth;
  item.first = quads_.size();
  item.count = vertices.size();
  quads_.insert(quads_.end(), vertices.begin(), vertices.end());
  transparent_.push_back(item);
}

void ScenePass::push_quad(std::vector<QuadVertex>& out, const glm::vec3 (&corner)[4], glm::vec2 uv_min, glm::vec2 uv_max,
                          glm::vec4 color) {
  // Follows the corner order, so uv_min lands on the top left corner and uv_max on the bottom
  // right.
  const glm::vec2 uv[4] = {uv_min, {uv_max.x, uv_min.y}, uv_max, {uv_min.x, uv_max.y}};
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corner[i], uv[i], color});
}

// The order matters: moving_ and groups_ must be complete before the first drawn() call, and the
// meshes must be added before the shadows, which are worked out from bodies_.
void ScenePass::collect(Engine& engine, const LightLook& look, const glm::vec3& eye, const glm::vec3& forward,
                        const glm::vec3& right, const glm::vec3& up) {
  opaque_.clear();
  transparent_.clear();
  instances_.clear();
  quads_.clear();
  bodies_.clear();
  moving_.clear();
  groups_.clear();
  const auto depth_of = [&](const glm::vec3& p) { return glm::dot(p - eye, forward); };

  const auto motions = engine.all<IdleMotion>();
  const float weight = motions.empty() ? 0.0f : idle_weight(engine);
  for (IdleMotion* m : motions) {
    if (!m->is_active_and_enabled()) continue;
    const glm::mat4 offset = idle_offset(*m, engine.time(), weight);
    // Leaving out motions that change nothing can keep moving_ empty, which lets drawn() return
    // early.
    if (offset == glm::mat4(1.0f)) continue;
    const glm::mat4 world = m->transform().local_to_world();
    // Rewrites a local offset as a world-space change: applied to the object's own pose it gives
    // world * offset, and applied to a child's pose world * local it gives world * offset * local,
    // so children are carried along.
    moving_.emplace_back(&m->transform(), world * offset * glm::inverse(world));
  }
  for (const DrawnOffset& eased : eased_clip_offsets(engine)) moving_.emplace_back(eased.at, eased.world);
  if (look.shadow > 0.0f) {
    for (ContactShadow* c : engine.all<ContactShadow>()) {
      if (c->is_active_and_enabled()) groups_.push_back(&c->transform());
    }
  }
  for (MeshRenderer* r : engine.all<MeshRenderer>()) {
    if (r->material && r->is_active_and_enabled()) add_mesh(*r, eye, forward);
  }
  if (look.shadow > 0.0f) {
    scratch_.clear();
    for (const ShadowBlob& blob : contact_blobs(bodies_, look.key_direction)) {
      const glm::vec3 c = blob.centre;
      const glm::vec3 corner[4] = {c - blob.a - blob.b, c + blob.a - blob.b, c + blob.a + blob.b, c - blob.a + blob.b};
      // The blob texture's left half is round, its right half a rounded square.
      const float u = blob.round ? 0.0f : 0.5f;
      // The alpha is the product of both strengths: a look of 0.5 and a blob of 0.6 give 0.3.
      push_quad(scratch_, corner, {u, 0}, {u + 0.5f, 1}, glm::vec4(kShadowTint, look.shadow * blob.strength));
    }
    // Under everything else that is see-through: drawn first of them.
    Key key{quad_program(sprite_), false, textures_->blob()};
    key.pulled = true;
    // The largest float sorts ahead of any real depth in the back-to-front order. All blobs form
    // one item and so one draw.
    add_quads(key, std::numeric_limits<float>::max(), scratch_);
  }

  for (SpriteRenderer* s : engine.all<SpriteRenderer>()) {
    if (!s->is_active_and_enabled()) continue;
    const glm::mat4 m = drawn(s->transform()).model;
    const glm::vec2 h = s->size * 0.5f;
    // The sprite lies centred in its local XY plane, with v = 0 on its upper edge.
    const glm::vec3 corner[4] = {glm::vec3(m * glm::vec4(-h.x, h.y, 0, 1)), glm::vec3(m * glm::vec4(h.x, h.y, 0, 1)),
                                 glm::vec3(m * glm::vec4(h.x, -h.y, 0, 1)), glm::vec3(m * glm::vec4(-h.x, -h.y, 0, 1))};
    scratch_.clear();
    push_quad(scratch_, corner, {0, 0}, {1, 1}, s->color);
    add_quads({quad_program(sprite_), false, textures_->sprite(s->sprite).id}, depth_of(glm::vec3(m[3])), scratch_);
  }

  for (TextMesh* t : engine.all<TextMesh>()) {
    if (!t->is_active_and_enabled() || t->text.empty()) continue;
    const TextAlign align = t->anchor == TextMesh::Anchor::Left    ? TextAlign::Left
                            : t->anchor == TextMesh::Anchor::Right ? TextAlign::Right
                                                                   : TextAlign::Center;
    const TextBlock block = layout_text(t->text, t->character_size, t->bold, align);
    // Puts the anchor at local x = 0: a block 4 wide starts at 0 for left, -2 for centre and -4
    // for right.
    const float x0 = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? -block.size.x * 0.5f : -block.size.x;
    const float top = block.size.y * 0.5f;
    const glm::mat4 m = drawn(t->transform()).model;
    // Layout y runs down and world y up, hence the subtraction: in a block 2 high, y = 0 lands at
    // 1 and y = 2 at -1, which centres it vertically.
    const auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x0 + x, top - y, 0, 1)); };
    scratch_.clear();
    for (const GlyphQuad& q : block.quads) {
      const glm::vec3 corner[4] = {world(q.min.x, q.min.y), world(q.max.x, q.min.y), world(q.max.x, q.max.y),
                                   world(q.min.x, q.max.y)};
      push_quad(scratch_, corner, q.uv_min, q.uv_max, t->color);
    }
    add_quads({quad_program(text_), false, textures_->font()}, depth_of(glm::vec3(m[3])), scratch_);
  }

  for (ParticleSystem* p : engine.all<ParticleSystem>()) {
    if (!p->is_active_and_enabled() || p->particles().empty()) continue;
    scratch_.clear();
    // Particle positions are taken as world positions, without the motion that drawn() applies to
    // meshes, sprites and text.
    for (const Particle& particle : p->particles()) {
      const float angle = glm::radians(particle.rotation);
      const float c = std::cos(angle) * particle.size * 0.5f, s = std::sin(angle) * particle.size * 0.5f;
      // Half-size axes in the camera's plane, so each particle faces the view. Size 2 turned by 90
      // degrees gives c = 0 and s = 1: ax becomes up and ay becomes -right.
      const glm::vec3 ax = right * c + up * s, ay = -right * s + up * c;
      const glm::vec3 corner[4] = {particle.position - ax + ay, particle.position + ax + ay,
                                   particle.position + ax - ay, particle.position - ax - ay};
      push_quad(scratch_, corner, {0, 0}, {1, 1}, particle.color);
    }
    Key key{quad_program(sprite_), false, textures_->sprite(p->sprite).id};
    key.additive = p->additive;
    add_quads(key, depth_of(p->transform().position()), scratch_);
  }
}

void ScenePass::draw(Engine& engine, const Camera& camera, glm::ivec2 size, RenderStats& stats) {
  const Transform& t = camera.transform();
  const glm::vec3 eye = camera.eye(size);
  // A camera without a Lighting component on its object uses the default look.
  const Lighting* lighting = camera.game_object().get<Lighting>();
  const LightLook look = lighting ? lighting->look : LightLook{};
  collect(engine, look, eye, t.forward(), t.right(), t.up());
  const glm::mat4 view_projection = camera.view_projection(size);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  draw_items(opaque_, false, view_projection, look, eye, stats);

  // See-through items are still tested against the opaque depth but write none, so they cannot cut
  // holes in each other.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  draw_items(transparent_, true, view_projection, look, eye, stats);
  // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void ScenePass::draw_items(std::vector<Item>& items, bool sorted_by_depth, const glm::mat4& view_projection,
                           const LightLook& look, const glm::vec3& eye, RenderStats& stats) {
  if (items.empty()) return;
  if (sorted_by_depth) {
    // Items of equal depth keep the order they were collected in, so they do not swap from frame
    // to frame while the scene's order holds.
    sort_stably(items, [](const Item& a, const Item& b) { return a.depth > b.depth; });
  } else {
    // Near ones first inside a batch, so the depth test spares the shading behind them.
    sort_stably(items, [](const Item& a, const Item& b) {
      return a.key < b.key || (a.key == b.key && a.depth < b.depth);
    });
  }
  // Lay the data out in draw order, so each run of equal keys is one range.
  sorted_instances_.clear();
  sorted_quads_.clear();
  for (Item& item : items) {
    if (item.key.mesh >= 0) {
      // From here on, item.first indexes the sorted array instead of the collected one; the copy
      // must read the old value before it is replaced.
      const size_t at = sorted_instances_.size();
      sorted_instances_.insert(sorted_instances_.end(), instances_.begin() + static_cast<long>(item.first),
                               instances_.begin() + static_cast<long>(item.first + item.count));
      item.first = at;
    } else {
      const size_t at = sorted_quads_.size();
      sorted_quads_.insert(sorted_quads_.end(), quads_.begin() + static_cast<long>(item.first),
                           quads_.begin() + static_cast<long>(item.first + item.count));
      item.first = at;
    }
  }
  // Both passes share these buffers, so the second upload replaces the first pass's data; the
  // opaque draws must have been issued by then.
  instance_buffer_.upload(sorted_instances_.data(), sorted_instances_.size() * sizeof(Instance));
  quad_buffer_.upload(sorted_quads_.data(), sorted_quads_.size() * sizeof(QuadVertex));

  const Program* bound = nullptr;
  int bound_lit = -1;
  for (size_t i = 0; i < items.size();) {
    // Only neighbours merge: quad items of 6, 12 and 6 vertices with equal keys become one draw of
    // 24, but keys in the order A, B, A take three draws, since regrouping would break the depth
    // order.
    size_t j = i + 1;
    size_t count = items[i].count;
    while (j < items.size() && items[j].key == items[i].key) count += items[j++].count;
    const Key& key = items[i].key;
    if (!key.program) {  // every batch gets one (program_for); without it there is nothing to draw with
      i = j;
      continue;
    }
    if (key.program != bound) {
      bound = key.program;
      // Forces u_lit to be set again after a program change.
      bound_lit = -1;
      bound->use();
      bound->set("u_view_projection", view_projection);
      bound->set("u_texture", 0);
      if (bound == &mesh_) {  // the quads' programs have no light
        bound->set("u_light_direction", look.key_direction);
        bound->set("u_light_color", look.key_color);
        bound->set("u_sky", look.sky);
        bound->set("u_ground", look.ground);
        bound->set("u_rim", look.rim);
        bound->set("u_wrap", look.wrap);
        bound->set("u_camera", eye);
      }
      if (bound == stand_in_) {
        bound->set("u_projection", view_projection);
        bound->set("u_font", 1);
      }
    }
    if (bound == &mesh_) {
      if (static_cast<int>(key.lit) != bound_lit) {
        bound_lit = key.lit ? 1 : 0;
        bound->set("u_lit", key.lit ? 1.0f : 0.0f);
      }
      // The plain white texture would not change the colour, so the shader is told to skip the
      // fetch.
      bound->set("u_textured", key.texture != textures_->white() ? 1 : 0);
    }
    if (bound == stand_in_) {
      // Its mode: glyphs from the atlas (on unit 1), or an image.
      const bool glyphs = key.texture == textures_->font();
      // The quad vertex array does not enable this slot, so every vertex reads this constant:
      // corner radius 0, then the mode. Radius 0 also skips the rounded-corner branch, the only
      // reader of the offset and half size, which are not set here.
      glVertexAttrib4f(kExtra2, 0.0f, glyphs ? 1.0f : 0.0f, 0.0f, 1.0f);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, key.texture);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, key.texture);
    if (key.additive) {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
      // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
      // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (key.mesh >= 0) {
      draw_instances(key, items[i].first, count, stats);
    } else {
      draw_quads(key, items[i].first, count, stats);
    }
    i = j;
  }
}

void ScenePass::draw_instances(const Key& key, size_t first, size_t count, RenderStats& stats) {
  const GpuMesh& mesh = gpu_mesh(key.mesh);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Outward faces run clockwise on screen; a mirroring transform flips that.
  glFrontFace(key.mirrored ? GL_CCW : GL_CW);
  glBindVertexArray(mesh.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_.id());
  // OpenGL ES 3.0 instanced draws have no base instance argument, so the attributes are pointed at
  // the batch's first instance anew for each draw.
  const size_t base = first * sizeof(Instance);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
  // A matrix attribute takes one slot per column: four of 16 bytes for the model, three of 12 for
  // the normal matrix. The model's column 2 thus starts 32 bytes in.
  for (GLuint c = 0; c < 4; ++c) attribute(kInstanceModel + c, 4, stride, base + offsetof(Instance, model) + size_t{c} * 16, 1);
  for (GLuint c = 0; c < 3; ++c) attribute(kInstanceNormal + c, 3, stride, base + offsetof(Instance, normal) + size_t{c} * 12, 1);
  attribute(kInstanceColor, 4, stride, base + offsetof(Instance, color), 1);
  attribute(kInstanceEmission, 4, stride, base + offsetof(Instance, emission), 1);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  ++stats.draw_calls;
  stats.triangles += mesh.index_count / 3 * static_cast<int>(count);
}

void ScenePass::draw_quads(const Key& key, size_t first, size_t count, RenderStats& stats) {
  // Quads have no back: sprites and text show from both sides.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(quad_vao_.get());
  // Blobs lie on their surface: pulled towards the eye so they never fight it.
  if (key.pulled) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values bring the depth nearer, the first in proportion to the surface's slope, the
    // second by a constant step.
    glPolygonOffset(-1.0f, -2.0f);
  }
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
  // Turned off whatever the key, so the offset does not leak into the next batch.
  glDisable(GL_POLYGON_OFFSET_FILL);
  ++stats.draw_calls;
  // The count is in vertices, three to a triangle: 24 vertices, or four quads, add 8.
  stats.triangles += static_cast<int>(count / 3);
}

}  // namespace engine::gl
