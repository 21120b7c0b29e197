#include "core/inputfield.h"

#include "core/prompts.h"
#include "core/text.h"

namespace zd {

namespace {

FieldAnswer Edit(Program& p, int width, std::string_view start,
                 const std::function<bool(uint8_t)>& refuse) {
  TextScreen& s = p.screen;
  const int n = width;
  const int row = s.CursorRow();
  const int startCol = s.CursorCol();
  std::string buf = PadCut(start, n);
  auto rewrite = [&] { s.Write(row, startCol, buf, s.TextAttr()); };
  auto place = [&](int index) { s.Locate(row, startCol + index - 1); };

  rewrite();
  place(1);
  s.ShowCursor(true);
  int index = 1;
  bool insert = false;
  bool cancelled = false;

  for (;;) {
    Key k = p.keyboard.Wait();
    if (k.extended) {
      switch (k.code) {
        case keys::kRight:
          if (index < n) place(++index);
          break;
        case keys::kLeft:
          if (index > 1) place(--index);
          break;
        case keys::kDel:
          buf.erase(index - 1, 1);
          buf += ' ';
          rewrite();
          place(index);
          break;
        case keys::kIns:
          insert = !insert;
          break;
        case keys::kNotInCodePage:
          WarningBeep(p);  // the character cannot be stored or shown
          break;
        case keys::kCtrlEnd:
          for (int i = index - 1; i < n; ++i) buf[i] = ' ';
          rewrite();
          place(index);
          break;
        default:
          break;
      }
      continue;
    }
    uint8_t c = k.code;
    if (c == keys::kEsc) {
      cancelled = true;
      break;
    }
    if (c == keys::kEnter) break;
    if (c == keys::kBackspace) {
      if (index > 1) {
        buf[index - 2] = ' ';
        --index;
        s.Write(row, startCol + index - 1, " ", s.TextAttr());
        place(index);
      } else {
        p.sound.PlainBeep();
      }
      continue;
    }
    if (c < 32) continue;
    if (refuse && refuse(c)) {
      WarningBeep(p);
      continue;
    }
    if (insert) {
      if (index < n) {
        buf.insert(buf.begin() + (index - 1), static_cast<char>(c));
        buf.pop_back();
        rewrite();
        place(++index);
      } else {
        p.sound.PlainBeep();
      }
    } else {
      buf[index - 1] = static_cast<char>(c);
      s.Write(row, startCol + index - 1, std::string(1, static_cast<char>(c)), s.TextAttr());
      if (index < n) ++index;
      place(index);
    }
  }
  if (cancelled) buf.assign(n, ' ');
  s.ShowCursor(false);
  rewrite();
  return FieldAnswer{buf, cancelled};
}

}  // namespace

std::string EditField(Program& p, int width, std::string_view start,
                      const std::function<bool(uint8_t)>& refuse) {
  return Edit(p, width, start, refuse).text;
}

FieldAnswer AnswerAt(Program& p, int row, int col, int width, std::string_view start,
                     const std::function<bool(uint8_t)>& refuse) {
  p.screen.Locate(row, col);
  return Edit(p, width, start, refuse);
}

std::string EditAt(Program& p, int row, int col, int width, std::string_view start,
                   const std::function<bool(uint8_t)>& refuse) {
  p.screen.Locate(row, col);
  return EditField(p, width, start, refuse);
}

}  // namespace zd
