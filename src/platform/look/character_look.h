// Character looks: a CharacterLook on the root of a character built from
// named primitive parts gives it a random look from palettes (skin, hair,
// top, trousers and shoe colours, hair or none) and small proportion changes
// (height, width, head size), drawn from engine.random(), so the same seed
// gives the same look. make_character builds such a character for scenes.
//
// Parts, found by name anywhere under the root: "Model" (scaled for height
// and width), "Head", "HandL", "HandR" (skin), "Hair" (hair), "Body", "ArmL",
// "ArmR" (top), "Hips", "LegL", "LegR" (trousers), "ShoeL", "ShoeR" (shoes).
// Each part with a MeshRenderer gets a material of its own on the first look.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"

namespace engine {

class Engine;
class GameObject;
class Material;

struct LookPalette {
  std::vector<glm::vec4> skin;
  std::vector<glm::vec4> hair;
  std::vector<glm::vec4> top;
  std::vector<glm::vec4> bottom;
  std::vector<glm::vec4> shoes;
  float bald_chance = 0.15f;
  glm::vec2 height{0.92f, 1.08f};  // factor ranges, both ends included
  glm::vec2 width{0.9f, 1.15f};
  glm::vec2 head{0.9f, 1.12f};

  static LookPalette standard();
};

struct Look {
  glm::vec4 skin{0.96f, 0.8f, 0.69f, 1.0f};
  glm::vec4 hair{0.25f, 0.16f, 0.1f, 1.0f};
  glm::vec4 top{0.3f, 0.45f, 0.75f, 1.0f};
  glm::vec4 bottom{0.22f, 0.22f, 0.26f, 1.0f};
  glm::vec4 shoes{0.1f, 0.1f, 0.1f, 1.0f};
  bool bald = false;
  float height = 1.0f;
  float width = 1.0f;
  float head = 1.0f;
  friend bool operator==(const Look&, const Look&) = default;
};

class CharacterLook : public Component {
 public:
  LookPalette palette = LookPalette::standard();
  bool randomize_on_awake = false;

  // A new random look from engine.random() (or the given source), applied at once.
  void randomize();
  void randomize(Random& random);
  Look draw(Random& random) const;
  void apply(const Look& look);
  const Look& look() const { return look_; }

 protected:
  void awake() override;

 private:
  Look look_;
  std::map<std::string, glm::vec3> base_scale_;  // part scales before any look, by part name
  std::vector<std::shared_ptr<Material>> materials_;  // the ones it made, so it makes each once
};

struct CharacterOptions {
  std::string name = "Character";
  glm::vec3 position{0.0f};
  float yaw = 0.0f;         // degrees about y; 0 faces +z
  bool random_look = true;  // give it a look as soon as it is built
};

// A character about 1.8 units tall standing on its origin and facing +z:
// torso, hips, head with hair and eyes, and arms and legs hung from pivots
// ("ShoulderL/R", "HipL/R") that animations can swing. It carries a CharacterLook.
GameObject& make_character(Engine& engine, GameObject* parent = nullptr, const CharacterOptions& options = {});

}  // namespace engine
