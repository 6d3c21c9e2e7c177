// Scenes are built in code: a SceneDef is a name and a builder that creates
// the scene's objects. The build list gives each level scene its build index;
// extra scenes (a showcase) are loadable by name but never part of the list.
#pragma once

#include <string>
#include <vector>

#include "platform/base/callback.h"

namespace engine {

class Engine;

struct SceneDef {
  std::string name;
  Callback<void(Engine&)> build;
  // An extra scene played in the place of a build-list scene (a variant of
  // a level): the sequence goes on from there.
  std::string plays_as;
};

// A template that spawns copies: a name and a builder that fills in the new
// root object (components, children). A spawned copy keeps the template's name.
class GameObject;
struct Prefab {
  std::string name;
  Callback<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
