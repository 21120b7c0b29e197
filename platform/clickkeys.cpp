#include "platform/clickkeys.h"

namespace zd {

std::optional<Key> ClickKeys::Next(int timeoutMs) {
  for (;;) {
    if (!pending_.empty()) {
      Key k = pending_.front();
      pending_.pop_front();
      return k;
    }
    std::optional<Key> k = inner_.Next(timeoutMs);
    if (!k || !k->IsClick()) return k;
    if (route_ && *route_)
      for (const Key& typed : (*route_)(k->row, k->col)) pending_.push_back(typed);
    // A click that means nothing is no key: a timed wait ends as if nothing came.
    if (pending_.empty() && timeoutMs >= 0) return std::nullopt;
  }
}

}  // namespace zd
