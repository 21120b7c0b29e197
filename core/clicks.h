// Where clicks go while a screen is shown: the route set for as long as a scope lives.
#pragma once

#include <utility>

#include "core/program.h"
#include "platform/clickkeys.h"

namespace zd {

// Sets the program's click route and puts the previous one back at the end of the scope.
class ClickScope {
 public:
  ClickScope(Program& p, ClickRoute route) : p_(p), saved_(std::move(p.run.clickRoute)) {
    p_.run.clickRoute = std::move(route);
  }
  ~ClickScope() { p_.run.clickRoute = std::move(saved_); }
  ClickScope(const ClickScope&) = delete;
  ClickScope& operator=(const ClickScope&) = delete;

 private:
  Program& p_;
  ClickRoute saved_;
};

}  // namespace zd
