#include "levels/cash/coin_scatter.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "levels/cash/money_collector.h"
#include "platform/core/engine.h"
#include "platform/core/same_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void CoinScatter::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& coin = other.game_object();
  // A coin's box and mesh colliders enter together: throw it once.
  if (coin.tag != "coin" || &other != coin.get<engine::BoxCollider>()) return;
  const CollectedItem* item = coin.get<CollectedItem>();
  engine::Rigidbody* body = coin.get<engine::Rigidbody>();
  if (!item || !item->isDropped || !body || body->is_kinematic) return;
  engine::Random& random = engine().random();
  const float angle = random.range(0.0f, 6.2831853f);
  const float speed = random.range(min_speed, max_speed);
  body->add_force(glm::vec3(engine::same_cos(angle), 0.0f, engine::same_sin(angle)) * speed, engine::ForceMode::VelocityChange);
}

void ChamberStir::update() {
  std::vector<engine::Handle> now;
  engine::Random& random = engine().random();
  const glm::vec3 point = transform().position();
  for (engine::Transform* child : transform().children()) {
    engine::GameObject& coin = child->game_object();
    if (coin.tag != "coin") continue;
    now.push_back(coin.handle());
    if (std::find(seen_.begin(), seen_.end(), coin.handle()) != seen_.end()) continue;
    // One draw per statement: the order a call's arguments are worked out in
    // is the compiler's choice, and every build must draw alike. z, y, x is
    // the order the native build has always drawn in.
    const float z = random.range(-half_width, half_width);
    const float y = random.range(-height_jitter, height_jitter);
    const float x = random.range(-half_width, half_width);
    coin.transform().set_position(point + glm::vec3(x, y, z));
  }
  seen_ = std::move(now);
}
