/*
 * Collects overlapping box pairs in one of two ways. find_pairs counts the active items and hands
 * small inputs to test_all, larger ones to sweep; both write through report and yield each meeting
 * pair once. sweep keeps its sort order and its lists of open boxes in members, so their storage
 * is reused from one call to the next.
 */
#include "platform/physics/broadphase.h"

#include <algorithm>

namespace engine {
namespace {

// Below this many active-times-all tests, testing directly beats sorting.
constexpr size_t kDirectBudget = 4096;

void report(std::vector<std::pair<uint32_t, uint32_t>>& out, uint32_t a, uint32_t b) {
  out.emplace_back(std::min(a, b), std::max(a, b));
}

}  // namespace

void Broadphase::find_pairs(std::vector<std::pair<uint32_t, uint32_t>>& out) {
  out.clear();
  const size_t active = static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.active; }));
  if (active == 0) return;
  // 10 active boxes among 400 make 4000 tests and go direct; 11 among 400 make 4400 and are swept.
  if (active * items_.size() <= kDirectBudget) {
    test_all(out);
  } else {
    sweep(out);
  }
}

void Broadphase::test_all(std::vector<std::pair<uint32_t, uint32_t>>& out) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].active) continue;
    for (size_t j = 0; j < items_.size(); ++j) {
      // Two active boxes meet once, from the first of them.
      if (j == i || (items_[j].active && j < i)) continue;
      if (items_[i].bounds.intersects(items_[j].bounds)) report(out, items_[i].id, items_[j].id);
    }
  }
}

void Broadphase::sweep(std::vector<std::pair<uint32_t, uint32_t>>& out) {
  glm::vec3 sum(0.0f), sum_sq(0.0f);
  for (const Item& item : items_) {
    const glm::vec3 c = item.bounds.center();
    sum += c;
    sum_sq += c * c;
  }
  // This is the variance times the item count; the common factor does not change which axis is
  // largest.
  const glm::vec3 spread = sum_sq - sum * sum / static_cast<float>(items_.size());
  const int axis = spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);

  order_.resize(items_.size());
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const float ka = items_[a].bounds.min[axis], kb = items_[b].bounds.min[axis];
    // Equal starts fall back to the index, because std::sort is not stable and the pair order must
    // depend only on the input.
    return ka < kb || (ka == kb && a < b);
  });

  open_active_.clear();
  open_passive_.clear();
  auto close_before = [&](std::vector<uint32_t>& open, float start) {
    // Strictly less: a box ending exactly at start stays open, since intersects counts touching as
    // meeting.
    std::erase_if(open, [&](uint32_t k) { return items_[k].bounds.max[axis] < start; });
  };
  auto meet = [&](const Item& item, const std::vector<uint32_t>& open) {
    for (uint32_t k : open) {
      if (item.bounds.intersects(items_[k].bounds)) report(out, item.id, items_[k].id);
    }
  };
  for (uint32_t index : order_) {
    const Item& item = items_[index];
    const float start = item.bounds.min[axis];
    close_before(open_active_, start);
    meet(item, open_active_);
    if (item.active) {
      // Passive boxes are only closed when an active one needs the list.
      close_before(open_passive_, start);
      meet(item, open_passive_);
      open_active_.push_back(index);
    } else {
      open_passive_.push_back(index);
    }
  }
}

}  // namespace engine
