// The showcase: one scene holding every kind of thing the renderer draws
// (each primitive, transparent meshes, 3D text, sprites, particles, a signed
// drawing canvas, screen UI with a blur panel) and a button that cycles the
// camera effects. Loadable by name ("showcase"); never in the build list.
#pragma once

#include "platform/core/scene.h"

namespace scenes {
engine::SceneDef showcase_scene();
}  // namespace scenes
