#include "analysis/reportview.h"

#include <algorithm>

#include "analysis/ascii.h"
#include "analysis/reportsink.h"
#include "core/inputfield.h"
#include "core/prompts.h"
#include "core/text.h"
#include "platform/screen.h"

namespace zd {

namespace {

constexpr uint8_t kPgUp = 73, kPgDn = 81;

// The report colour on the highlight attribute's background.
uint8_t ReportAttr(const Program& p) {
  const int bg = (HighlightAttr(p) >> 4) & 7;
  return MakeAttr(p.settings.reportColour, bg);
}

void DrawWindow(Program& p, std::string_view title, const std::vector<std::string>& lines,
                int top) {
  const uint8_t frame = HighlightAttr(p);
  const uint8_t text = ReportAttr(p);
  for (int r = 0; r < kReportRows; ++r) {
    const size_t i = static_cast<size_t>(top + r);
    std::string shown = i < lines.size() ? lines[i] : std::string();
    shown = PadCut(shown, kReportWidth);
    p.screen.Write(3 + r, 3, " " + shown, text);
  }
  // The title on the top frame, the keys and the place on the bottom one.
  if (!title.empty()) p.screen.Write(2, 5, " " + std::string(title.substr(0, 60)) + " ", frame);
  std::string keysText = " ";
  keysText += '\x18';
  keysText += '\x19';
  keysText += " PgUp PgDn Home End  A: ASCII file  Esc ";
  p.screen.Write(22, 4, keysText, frame);
  const int count = static_cast<int>(lines.size());
  const int last = std::min(count, top + kReportRows);
  const std::string place = " " + std::to_string(count == 0 ? 0 : top + 1) + "-" +
                            std::to_string(last) + " of " + std::to_string(count) + " ";
  // Blanks the frame's previous place text with the frame line before writing the new one.
  p.screen.Write(22, 56, std::string(20, '\xCD'), frame);
  p.screen.Write(22, 76 - static_cast<int>(place.size()), place, frame);
}

}  // namespace

int ScrolledTop(int top, int lineCount, bool extended, uint8_t code) {
  const int maxTop = std::max(0, lineCount - kReportRows);
  if (!extended) return top;
  switch (code) {
    case keys::kUp:
      top -= 1;
      break;
    case keys::kDown:
      top += 1;
      break;
    case kPgUp:
      top -= kReportRows;
      break;
    case kPgDn:
      top += kReportRows;
      break;
    case keys::kHome:
      top = 0;
      break;
    case keys::kEnd:
      top = maxTop;
      break;
    default:
      return top;
  }
  return std::clamp(top, 0, maxTop);
}

std::string AddToAsciiDocument(Program& p, const std::vector<std::string>& lines) {
  p.windows.Open(4, 12, 3, 12, WindowAttr(p), 2, 2, 0);
  p.screen.Write(4, 14, "Filename", WindowAttr(p));
  const std::string typed = EditAt(p, 5, 14, 8, "", RefusedInBaseName);
  p.windows.Close();
  if (AllBlank(typed)) return "";
  const std::string name = DocumentName(p.settings.directory, typed);
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  p.run.activity = Activity::kNone;  // a write failure takes the error trap's general branch
  p.fs.AppendText(name, Cp437TextToUtf8(text));
  return name;
}

void ViewReport(Program& p, std::string_view title, const std::vector<std::string>& lines) {
  p.windows.Open(2, 1, 21, 77, HighlightAttr(p), 2, 2, 0);
  int top = 0;
  DrawWindow(p, title, lines, top);
  for (;;) {
    const Key k = p.keyboard.Wait();
    if (!k.extended && k.code == keys::kEsc) break;
    if (!k.extended && (k.code == 'A' || k.code == 'a')) {
      AddToAsciiDocument(p, lines);
      DrawWindow(p, title, lines, top);
      continue;
    }
    const int next = ScrolledTop(top, static_cast<int>(lines.size()), k.extended, k.code);
    if (next != top) {
      top = next;
      DrawWindow(p, title, lines, top);
    }
  }
  p.windows.Close();
}

void ShowReport(Program& p, std::string_view title, const std::vector<std::string>& lines) {
  p.run.activity = Activity::kNone;  // a printer failure takes the error trap's general branch
  PrintViewPrompt(p, p.menu.column);
  if (p.reports.sink == ReportTarget::kPrinter) {
    ReportSink out(p, ReportTarget::kPrinter);
    out.Text(" " + std::string(title));
    out.EndLine();
    out.EndLine();
    for (const std::string& l : lines) {
      out.Text(" " + l);
      out.EndLine();
    }
    out.Close();
    WaitForEsc(p);  // closes the print notice
    return;
  }
  ViewReport(p, title, lines);
}

}  // namespace zd
