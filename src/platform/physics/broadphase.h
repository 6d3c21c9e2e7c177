// The physics step's broad phase: given world boxes, each either active (a
// moving body, a trigger) or passive (static, kinematic, asleep), finds the
// pairs of boxes that meet with at least one active side. A few active boxes
// are tested against all others directly; many are swept along the axis where
// the boxes spread most. The order of the pairs depends only on the input.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/geometry.h"

namespace engine {

class Broadphase {
 public:
  void clear() { items_.clear(); }
  // Ids are the caller's; a pair is reported with the smaller id first.
  void add(uint32_t id, const Bounds& bounds, bool active) { items_.push_back({bounds, id, active}); }
  size_t size() const { return items_.size(); }
  // Fills `out` with the meeting pairs.
  void find_pairs(std::vector<std::pair<uint32_t, uint32_t>>& out);

 private:
  struct Item {
    Bounds bounds;
    uint32_t id;
    bool active;
  };
  void test_all(std::vector<std::pair<uint32_t, uint32_t>>& out) const;
  void sweep(std::vector<std::pair<uint32_t, uint32_t>>& out);

  std::vector<Item> items_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> open_active_, open_passive_;  // boxes the sweep is inside of
};

}  // namespace engine
