#include "analysis/reportsink.h"

#include "core/prompts.h"

namespace zd {

ReportSink::ReportSink(Program& p, int selector) : p_(p), selector_(selector) {
  if (selector_ == kSinkDocument) documentLineStart_ = p_.documentText.size();
}

int ReportSink::Column() const {
  switch (selector_) {
    case kSinkScreen:
      return p_.screen.CursorCol();
    case kSinkPrinter:
      return static_cast<int>(line_.size()) + 1;
    case kSinkDocument:
      return static_cast<int>(p_.documentText.size() - documentLineStart_) + 1;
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
  switch (selector_) {
    case kSinkScreen:
      p_.screen.Print(text);
      break;
    case kSinkPrinter:
      line_ += text;
      break;
    case kSinkDocument:
      p_.documentText += text;
      break;
    default:
      break;
  }
}

void ReportSink::EndLine() {
  switch (selector_) {
    case kSinkScreen:
      p_.screen.Print("\n");
      break;
    case kSinkPrinter:
      lines_.push_back(line_);
      line_.clear();
      break;
    case kSinkDocument:
      p_.documentText += "\r\n";
      documentLineStart_ = p_.documentText.size();
      break;
    default:
      break;
  }
}

void ReportSink::Close() {
  if (closed_) return;
  closed_ = true;
  if (selector_ != kSinkPrinter) return;
  if (!line_.empty()) lines_.push_back(line_);
  line_.clear();
  PrinterOf(p_).PrintJob(lines_);
}

Printer& PrinterOf(Program& p) {
  if (p.printer) return *p.printer;
  static SpoolerPrinter spooler;
  return spooler;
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
    p.reportSink = 0;
    bool print = YesNo(p, 12, menuColumn - 5, "Y to print, spacebar to view   ", WindowAttr(p));
    p.windows.Close();
    if (!print) {
      p.reportSink = kSinkScreen;
      return;
    }
    p.reportSink = kSinkPrinter;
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
