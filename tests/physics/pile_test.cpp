// Coins poured onto a plate settle into a pile: all asleep, none below the
// plate's top, no two sunk into each other.
#include "physics_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace physics_test {
namespace {

constexpr float kPlateTop = 1.0f;
constexpr glm::vec3 kCoin{0.25f, 0.04f, 0.25f};

struct Pile {
  int coins;
  bool mesh_collider_too;  // as the coin level's coins carry both
  bool turned = false;     // coins turned and spinning about y, a slightly tilted plate
};

// Layers of coins above a 2 x 2 plate, jittered by the engine's random source.
std::vector<GameObject*> pour(World& w, const Pile& pile) {
  GameObject& plate = w.box("plate", {0, kPlateTop - 0.05f, 0}, {2, 0.1f, 2});
  if (pile.turned) plate.transform().local_rotation = glm::normalize(glm::quat(1.0f, 0.02f, 0.0f, 0.01f));
  std::vector<GameObject*> coins;
  for (int i = 0; i < pile.coins; ++i) {
    const int layer = i / 16, cell = i % 16;
    const glm::vec3 at(-0.45f + 0.3f * static_cast<float>(cell % 4) + w.engine.random().range(-0.04f, 0.04f),
                       kPlateTop + 0.1f + 0.08f * static_cast<float>(layer),
                       -0.45f + 0.3f * static_cast<float>(cell / 4) + w.engine.random().range(-0.04f, 0.04f));
    GameObject& coin = w.box("coin", at, kCoin);
    if (pile.mesh_collider_too) {
      coin.transform().local_scale = {kCoin.x, kCoin.y * 0.5f, kCoin.z};  // the unit cylinder is 2 high
      coin.get<BoxCollider>()->size = glm::vec3(1.0f, 2.0f, 1.0f);
      coin.add<engine::MeshRenderer>().mesh = engine::Mesh::Cylinder;
      coin.add<engine::MeshCollider>();
    }
    Rigidbody& body = w.body(coin);
    if (pile.turned) {
      coin.transform().local_rotation = glm::normalize(glm::quat(1.0f, 0.0f, w.engine.random().range(-1.0f, 1.0f), 0.0f));
      body.angular_velocity = {0, w.engine.random().range(-2.0f, 2.0f), 0};
    }
    coins.push_back(&coin);
  }
  return coins;
}

TEST(Pile, CoinsSettleOnThePlate) {
  for (const Pile pile : {Pile{40, false}, Pile{40, true}, Pile{40, false, true}, Pile{200, false}}) {
    World w;
    std::vector<GameObject*> coins = pour(w, pile);
    w.run(8.0f);
    float deepest = 0.0f;
    int awake = 0;
    for (size_t i = 0; i < coins.size(); ++i) {
      const auto* body = coins[i]->get<Rigidbody>();
      awake += body->is_sleeping() ? 0 : 1;
      const engine::Shape shape = coins[i]->get<BoxCollider>()->world_shape();
      // The tilted plate's top rises and falls by 0.04 over its width.
      EXPECT_GT(shape.bounds().min.y, kPlateTop - (pile.turned ? 0.045f : 0.005f)) << pile.coins << " coin " << i;
      for (size_t j = i + 1; j < coins.size(); ++j) {
        auto sep = engine::separation(shape, coins[j]->get<BoxCollider>()->world_shape(), 0.0f);
        if (sep) deepest = std::min(deepest, sep->distance);
      }
    }
    EXPECT_EQ(awake, 0) << pile.coins;
    EXPECT_GT(deepest, -0.005f) << pile.coins;
  }
}

}  // namespace
}  // namespace physics_test
