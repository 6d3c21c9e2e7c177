#include "platform/render/contact_shadow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

struct Extent {
  glm::vec3 min{std::numeric_limits<float>::max()};
  glm::vec3 max{std::numeric_limits<float>::lowest()};
  glm::vec3 a{0.0f}, b{0.0f};  // half axes of the footprint on the ground
  bool casts = false;
  bool round = true;

  void add(const glm::mat4& box) {
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      const glm::vec3 p(box * glm::vec4(corner, 1.0f));
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
  }
  float footprint() const { return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.z - min.z); }
  bool holds(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.z && p.y <= max.z; }
};

constexpr float kEdge = 0.04f;  // world units of soft edge even under the thinnest thing
constexpr float kFaintest = 0.12f;  // the least strength drawn

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

std::vector<ShadowBlob> contact_blobs(const std::vector<ShadowBody>& bodies, glm::vec3 light) {
  // Groups become one extent each, with their world box as the footprint;
  // single meshes keep their own turned footprint.
  std::vector<Extent> extents;
  std::vector<int> group_of;  // extent -> group, -1 for a single mesh
  std::vector<size_t> slot_of_group;
  for (const ShadowBody& body : bodies) {
    size_t at = extents.size();
    if (body.group >= 0) {
      const auto g = static_cast<size_t>(body.group);
      if (slot_of_group.size() <= g) slot_of_group.resize(g + 1, std::numeric_limits<size_t>::max());
      if (slot_of_group[g] == std::numeric_limits<size_t>::max()) {
        slot_of_group[g] = extents.size();
        extents.emplace_back();
        group_of.push_back(body.group);
      }
      at = slot_of_group[g];
    } else {
      extents.emplace_back();
      group_of.push_back(-1);
      extents.back().a = flat(glm::vec3(body.box[0])) * 0.5f;
      extents.back().b = flat(glm::vec3(body.box[2])) * 0.5f;
    }
    extents[at].add(body.box);
    extents[at].casts = extents[at].casts || body.casts;
    if (body.group < 0) extents[at].round = body.round;
  }
  for (size_t i = 0; i < extents.size(); ++i) {
    if (group_of[i] < 0) continue;
    extents[i].a = {(extents[i].max.x - extents[i].min.x) * 0.5f, 0.0f, 0.0f};
    extents[i].b = {0.0f, 0.0f, (extents[i].max.z - extents[i].min.z) * 0.5f};
  }

  const glm::vec3 lean = light.y < -0.1f ? flat(light) / -light.y : glm::vec3(0.0f);
  std::vector<ShadowBlob> blobs;
  for (size_t i = 0; i < extents.size(); ++i) {
    const Extent& c = extents[i];
    // Print, trims and wires (narrower than a soft edge) cast none.
    if (!c.casts || std::min(glm::length(c.a), glm::length(c.b)) < kEdge * 0.5f) continue;
    const glm::vec2 centre((c.min.x + c.max.x) * 0.5f, (c.min.z + c.max.z) * 0.5f);
    const float middle = (c.min.y + c.max.y) * 0.5f;
    const float area = c.footprint();
    const Extent* support = nullptr;
    for (size_t j = 0; j < extents.size(); ++j) {
      const Extent& s = extents[j];
      if (j == i || s.max.y > middle || !s.holds(centre) || s.footprint() < 3.0f * area) continue;
      if (!support || s.max.y > support->max.y) support = &s;
    }
    if (!support) continue;
    // A rug is part of the floor: flat and wide, it casts none.
    if (c.max.y - support->max.y < 0.02f && area > 1.0f) continue;
    // It fades out over a lift about as large as it is wide.
    const float gap = std::max(0.0f, c.min.y - support->max.y);
    const float reach = std::max(0.1f, 1.5f * std::max(glm::length(c.a), glm::length(c.b)));
    const float lifted = gap / reach;
    if (lifted >= 1.0f) continue;
    const float height = c.max.y - std::max(c.min.y, support->max.y);
    ShadowBlob blob;
    blob.centre = glm::vec3(centre.x, support->max.y, centre.y) + lean * (gap + 0.25f * height) * 0.5f;
    // Past the footprint by a third and a fixed soft edge, wider as it lifts.
    const float spread = 1.3f + 0.6f * lifted;
    const auto past = [&](glm::vec3 half) {
      const float l = glm::length(half);
      return l > 0.0f ? half * (spread + kEdge / l) : half;
    };
    blob.a = past(c.a);
    blob.b = past(c.b);
    // The wider the thing, the less dark its shadow: little light is kept
    // from under a coin, much sky still reaches under a table.
    blob.strength = (1.0f - lifted) * (1.0f - lifted) / (1.0f + area / 4.0f);
    // Too faint to see (the top of a wide table, high over the floor): left
    // out, since its quad would cover much of the screen for nothing.
    if (blob.strength < kFaintest) continue;
    blob.round = c.round;
    blobs.push_back(blob);
  }
  return blobs;
}

}  // namespace engine
