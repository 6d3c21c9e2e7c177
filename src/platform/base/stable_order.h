// Stable sorting that shares one compiled sort. Every std::stable_sort over
// its own element type and comparison is a whole merge sort of its own in the
// web build (about 3 KB each); sorting indices instead compiles it once, and
// each caller adds only its comparison and a copy into the new order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Fills `order` with 0..count-1 sorted by less(context, a, b), indices of
// equal items keeping their order.
using IndexLess = bool (*)(const void* context, uint32_t a, uint32_t b);
void stable_order(std::vector<uint32_t>& order, size_t count, IndexLess less, const void* context);

// std::stable_sort(items.begin(), items.end(), less), through stable_order.
template <class T, class Less>
void sort_stably(std::vector<T>& items, const Less& less) {
  if (items.size() < 2) return;
  struct Context {
    const std::vector<T>& items;
    const Less& less;
  } context{items, less};
  std::vector<uint32_t> order;
  stable_order(
      order, items.size(),
      [](const void* c, uint32_t a, uint32_t b) {
        const auto& [all, by] = *static_cast<const Context*>(c);
        return by(all[a], all[b]);
      },
      &context);
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (uint32_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

}  // namespace engine
