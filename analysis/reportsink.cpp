#include "analysis/reportsink.h"

#include "core/prompts.h"

namespace zd {

ReportSink::ReportSink(Program& p, ReportTarget target) : p_(p), target_(target) {
  if (target_ == ReportTarget::kDocument) documentLineStart_ = p_.reports.documentText.size();
}

int ReportSink::Column() const {
  switch (target_) {
    case ReportTarget::kScreen:
      return p_.screen.CursorCol();
    case ReportTarget::kPrinter:
      return static_cast<int>(line_.size()) + 1;
    case ReportTarget::kDocument:
      return static_cast<int>(p_.reports.documentText.size() - documentLineStart_) + 1;
    default:
      return 1;
  }
}

void ReportSink::Tab(int col) {
  if (Column() > col) EndLine();
  int blanks = col - Column();
  if (blanks > 0) Text(std::string(static_cast<size_t>(blanks), ' '));
}

void ReportSink::Text(std::string_view text) {
  // A line end inside a text (a damaged file's) would move the cursor off its row; only
  // EndLine ends a line.
  std::string flat;
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    flat.assign(text);
    for (char& c : flat)
      if (c == '\r' || c == '\n') c = ' ';
    text = flat;
  }
  switch (target_) {
    case ReportTarget::kScreen:
      p_.screen.Print(text);
      break;
    case ReportTarget::kPrinter:
      line_ += text;
      break;
    case ReportTarget::kDocument:
      p_.reports.documentText += text;
      break;
    default:
      break;
  }
}

void ReportSink::EndLine() {
  switch (target_) {
    case ReportTarget::kScreen:
      p_.screen.Print("\n");
      break;
    case ReportTarget::kPrinter:
      lines_.push_back(line_);
      line_.clear();
      break;
    case ReportTarget::kDocument:
      p_.reports.documentText += "\r\n";
      documentLineStart_ = p_.reports.documentText.size();
      break;
    default:
      break;
  }
}

void ReportSink::Close() {
  if (closed_) return;
  closed_ = true;
  if (target_ != ReportTarget::kPrinter) return;
  // A last line the report left open is printed without its line end.
  const bool open = !line_.empty();
  if (open) lines_.push_back(line_);
  line_.clear();
  p_.printer.PrintJob(lines_, !open);
}

void SetReportColour(Program& p) {
  p.screen.SetColours(p.settings.reportColour, p.screen.Background());
}

std::string PrintNoticeText() {
  std::string s = "Press ";
  s += static_cast<char>(17);
  s += static_cast<char>(217);
  s += " to print or spacebar to abort";
  return s;
}

void PrintViewPrompt(Program& p, int menuColumn) {
  for (;;) {
    p.reports.sink = ReportTarget::kNone;
    bool print = YesNo(p, 12, menuColumn - 5, "Y to print, spacebar to view   ", WindowAttr(p));
    p.windows.Close();
    if (!print) {
      p.reports.sink = ReportTarget::kScreen;
      return;
    }
    p.reports.sink = ReportTarget::kPrinter;
    p.sound.PlainBeep();
    p.windows.Open(8, 20, 3, 40, WindowAttr(p), 2, 2, 0);
    p.screen.Write(9, 21, PrintNoticeText(), WindowAttr(p));
    for (;;) {
      Key k = p.keyboard.Wait();
      if (k.extended) continue;
      if (k.code == keys::kEnter) return;
      if (k.code == ' ') break;
    }
    p.windows.Close();
  }
}

}  // namespace zd
