#include "levels/cash/coin_scatter.h"

#include <cmath>
#include <glm/glm.hpp>

#include "levels/cash/money_collector.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void CoinScatter::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& coin = other.game_object();
  // A coin's box and mesh colliders enter together: throw it once.
  if (coin.tag != "coin" || &other != coin.get<engine::BoxCollider>()) return;
  const CollectedItem* item = coin.get<CollectedItem>();
  engine::Rigidbody* body = coin.get<engine::Rigidbody>();
  if (!item || !body || body->is_kinematic) return;
  if (poured_only ? !item->isDropped : !item->isCollected || item->isDropped) return;
  engine::Random& random = engine().random();
  const float angle = random.range(0.0f, 6.2831853f);
  const float speed = random.range(min_speed, max_speed);
  body->add_force(glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * speed, engine::ForceMode::VelocityChange);
}
