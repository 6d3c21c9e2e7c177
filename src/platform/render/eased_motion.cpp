/*
 * Finds, for each object a one-shot clip is moving, the world matrix that carries it from its
 * written pose to the pose at an eased time. eased_clip_offsets() goes through the active
 * animators, groups the moving curves by target and samples each group twice with local_pose(). It
 * only reads transforms, and needs the animators to have written their pose first.
 */
#include "platform/render/eased_motion.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/ease.h"

namespace engine {
namespace {

bool moves(Channel channel) {
  return channel == Channel::LocalPosition || channel == Channel::LocalRotation || channel == Channel::LocalEuler ||
         channel == Channel::LocalScale;
}

// A transform's local pose with the clip's curves on it sampled at `t`.
glm::mat4 local_pose(const Transform& transform, const AnimationClip& clip, const std::vector<size_t>& curves, float t) {
  // Parts without a curve keep the transform's own values, so they are the same in both samples.
  glm::vec3 position = transform.local_position, scale = transform.local_scale;
  glm::quat rotation = transform.local_rotation;
  for (size_t i : curves) {
    const Curve& curve = clip.curves()[i];
    if (curve.channel == Channel::LocalPosition) position = curve.sample_vec3(t);
    else if (curve.channel == Channel::LocalScale) scale = curve.sample_vec3(t);
    else rotation = curve.sample_rotation(t);
  }
  return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

}  // namespace

float eased_clip_time(float t, float length) {
  if (!(length > 0.0f)) return t;
  // Both ends stay fixed and the middle shifts: 0.5 s into a 2 s clip is drawn at about 0.29 s.
  return length * ease(Ease::InOutSine, t / length);
}

std::vector<DrawnOffset> eased_clip_offsets(Engine& engine) {
  std::vector<DrawnOffset> out;
  for (Animator* animator : engine.all<Animator>()) {
    if (!animator->is_active_and_enabled()) continue;
    const Animator::WrittenPose pose = animator->written_pose();
    if (!pose.clip || pose.clip->looping) continue;
    const float length = pose.clip->length();
    // At either end the eased and written times are equal, so there is nothing to offset.
    if (!(pose.time > 0.0f && pose.time < length)) continue;
    const float drawn = eased_clip_time(pose.time, length);
    const auto& curves = pose.clip->curves();
    // The moving curves by the object they move, in the clip's order.
    std::vector<std::pair<GameObject*, std::vector<size_t>>> targets;
    for (size_t i = 0; i < curves.size() && i < pose.targets->size(); ++i) {
      if (!moves(curves[i].channel)) continue;
      // Root motion is drawn as written, but scale on the root is still eased.
      if (animator->apply_root_motion && curves[i].path.empty() && curves[i].channel != Channel::LocalScale) continue;
      GameObject* target = (*pose.targets)[i].get();
      if (!target) continue;
      // One entry per object, so its position, rotation and scale combine into a single matrix.
      auto found = std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return t.first == target; });
      if (found == targets.end()) targets.push_back({target, {i}});
      else found->second.push_back(i);
    }
    for (const auto& [target, on_it] : targets) {
      const Transform& t = target->transform();
      const glm::mat4 local = local_pose(t, *pose.clip, on_it, drawn) * glm::inverse(local_pose(t, *pose.clip, on_it, pose.time));
      if (local == glm::mat4(1.0f)) continue;
      const glm::mat4 parent = t.parent() ? t.parent()->local_to_world() : glm::mat4(1.0f);
      // Put before the written world pose, the inverses cancel and parent * eased pose remains.
      out.push_back({&t, parent * local * glm::inverse(parent)});
    }
  }
  return out;
}

}  // namespace engine
