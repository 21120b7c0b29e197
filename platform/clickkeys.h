// Mouse clicks turned into the keys a user would have typed for the same choice, so that
// the rest of the program only ever reads keys.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/keyboard.h"

namespace zd {

// The keys that stand for a click on the cell (row, col), counted from 1; empty: the
// click means nothing there.
using ClickRoute = std::function<std::vector<Key>(int row, int col)>;

// A keyboard over another: keys pass through unchanged; a click is replaced by the keys
// the current route gives for it (none while no route is set).
class ClickKeys : public Keyboard {
 public:
  explicit ClickKeys(Keyboard& inner) : inner_(inner) {}
  // The route to ask, read at each click (it changes with what the screen shows).
  void Follow(const ClickRoute* route) { route_ = route; }
  std::optional<Key> Next(int timeoutMs) override;

 private:
  Keyboard& inner_;
  const ClickRoute* route_ = nullptr;
  std::deque<Key> pending_;
};

}  // namespace zd
