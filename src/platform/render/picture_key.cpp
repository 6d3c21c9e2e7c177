/*
 * Hashes what an engine would draw into one 64-bit number, so that a caller can tell whether the
 * picture changed. picture_key walks cameras, meshes, motion offsets, sprites, labels, particles
 * and screen UI in a fixed order and feeds their values to a PictureKey. The hash depends on
 * order, so the same values met in another sequence give another key. Something newly drawn from a
 * field has to be added here as well, or a change to it alone would leave the key as it was.
 */
#include "platform/render/picture_key.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/eased_motion.h"
#include "platform/render/idle_motion.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/post_effect.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_input.h"

namespace engine {

// The length goes first so that neighbouring texts cannot run together: "ab" then "c" differs from
// "a" then "bc". The last word is padded with zeros, so ten bytes make three words: the length,
// eight bytes, then two.
void PictureKey::add(const std::string& text) {
  add(uint64_t{text.size()});
  for (size_t at = 0; at < text.size(); at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, std::min<size_t>(8, text.size() - at));
    add(word);
  }
}

void PictureKey::add(const Material* material) {
  if (!material) {
    add(uint64_t{0});
    return;
  }
  add(material->shader_name());
  // The maps are sorted by name, so the order in which properties were set does not matter.
  for (const auto& [name, colour] : material->colors()) add(name), add(colour);
  for (const auto& [name, value] : material->floats()) add(name), add(value);
  for (const auto& [name, texture] : material->textures()) add(name), add_sprite(texture);
}

// The version makes a repainted picture count as a change though its path is the same. Registry
// versions start at 1, which keeps 0 free for a missing sprite.
void PictureKey::add_sprite(const std::string& path) {
  add(path);
  const Sprite* sprite = path.empty() || !sprites_ ? nullptr : sprites_->find(path);
  add(uint64_t{sprite ? sprite->version : 0u});
}

uint64_t picture_key(Engine& engine, glm::ivec2 framebuffer) {
  PictureKey key(&Sprites::of(engine));
  key.add(framebuffer);
  key.add(engine.screen_size());
  for (const Camera* camera : Camera::all(engine)) {
    key.add(camera);
    key.add(camera->view_projection(framebuffer));
    key.add(camera->eye(framebuffer));
    key.add(camera->clear_color);
    // Disabled effects are left out, so switching one on or off changes the key.
    for (const PostEffect* effect : camera->game_object().get_all<PostEffect>()) {
      if (!effect->is_active_and_enabled()) continue;
      key.add(effect);
      effect->add_to_picture_key(key);
    }
  }
  // The renderers in scene order, each marked with its kind so that one
  // leaving and another arriving never cancel out.
  for (const MeshRenderer* r : engine.all<MeshRenderer>()) {
    if (!r->material || !r->is_active_and_enabled()) continue;
    key.add(uint64_t{1});
    key.add(static_cast<int>(r->mesh));
    key.add(r->transform().local_to_world());
    // This picks the Material overload, which hashes contents and not the address, so swapping in
    // an equal material changes nothing.
    key.add(r->material.get());
    key.add(r->brighten);
  }
  // Idle motion moves what is drawn, not the transforms: its offsets now.
  const auto motions = engine.all<IdleMotion>();
  // The shared weight is worked out only when some object has idle motion.
  const float weight = motions.empty() ? 0.0f : idle_weight(engine);
  for (const IdleMotion* m : motions) {
    if (m->is_active_and_enabled()) key.add(idle_offset(*m, engine.time(), weight));
  }
  // So does the easing of clips: a clip's last key may come before its end.
  for (const DrawnOffset& eased : eased_clip_offsets(engine)) key.add(eased.world);
  for (const SpriteRenderer* s : engine.all<SpriteRenderer>()) {
    if (!s->is_active_and_enabled()) continue;
    key.add(uint64_t{2});
    key.add(s->transform().local_to_world());
    key.add_sprite(s->sprite);
    key.add(s->color);
    key.add(s->size);
  }
  for (const TextMesh* t : engine.all<TextMesh>()) {
    if (!t->is_active_and_enabled() || t->text.empty()) continue;
    key.add(uint64_t{3});
    key.add(t->transform().local_to_world());
    key.add(t->text);
    key.add(t->character_size);
    key.add(t->color);
    key.add(static_cast<int>(t->anchor));
    key.add(t->bold);
  }
  for (const ParticleSystem* p : engine.all<ParticleSystem>()) {
    // A system counts only while it has live particles, so one that is waiting to emit does not
    // keep the picture awake.
    if (!p->is_active_and_enabled() || p->particles().empty()) continue;
    key.add(uint64_t{4});
    key.add(p->transform().position());
    key.add_sprite(p->sprite);
    key.add(p->additive);
    for (const Particle& particle : p->particles()) {
      key.add(particle.position);
      key.add(particle.size);
      key.add(particle.rotation);
      key.add(particle.color);
    }
  }
  // Items are hashed in list order, so two overlapping items that swap places give a new key.
  for (const UiDrawItem& item : ui_draw_list(engine)) {
    const Graphic& g = *item.graphic;
    key.add(uint64_t{5});
    key.add(item.rect.min);
    key.add(item.rect.max);
    key.add(item.canvas ? item.canvas->scale_factor() : 1.0f);
    key.add(g.color);
    key.add(g.brighten);
    key.add(g.material.get());
    // Other kinds of graphic add only the shared fields above.
    if (const auto* image = dynamic_cast<const Image*>(&g)) {
      key.add_sprite(image->sprite);
      key.add(image->corner_radius);
    } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
      key.add(text->text);
      key.add(text->font_size);
      key.add(static_cast<int>(text->align));
      key.add(text->bold);
    }
  }
  return key.value();
}

}  // namespace engine
