#include "core/nametables.h"

#include "core/items.h"
#include "core/text.h"

namespace zd {

bool ParseNameTables(std::string_view text, NameTables& into, int* count) {
  ItemReader reader(text);
  int n = 0;
  auto take = [&](std::string& field) {
    auto item = reader.Next();
    if (!item) return false;
    field = *item;
    ++n;
    return true;
  };
  bool ok = true;
  for (int i = 1; ok && i <= 12; ++i) ok = take(into.body[i]);
  for (int i = 0; ok && i < 7; ++i) ok = take(into.weekday[i]);
  for (int i = 0; ok && i < 12; ++i) ok = take(into.sign[i]);
  for (int i = 0; ok && i < 27; ++i) ok = take(into.mansion[i]);
  for (int i = 1; ok && i <= 37; ++i) {
    std::string item;
    ok = take(item);
    if (ok) into.numbers[i] = static_cast<int>(ReadNumber(item));
  }
  if (count) *count = n;
  return ok;
}

}  // namespace zd
