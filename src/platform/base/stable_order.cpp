/*
 * Sorts index numbers through a plain function pointer and leaves the items in place: keys 5, 3, 5
 * give order 1, 0, 2.
 */
#include "platform/base/stable_order.h"

#include <algorithm>
#include <numeric>

namespace engine {

void stable_order(std::vector<uint32_t>& order, size_t count, IndexLess less, const void* context) {
  order.resize(count);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [less, context](uint32_t a, uint32_t b) { return less(context, a, b); });
}

}  // namespace engine
