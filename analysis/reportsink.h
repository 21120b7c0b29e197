// Where a report goes: the printer, the screen, the ASCII document or nowhere. Every report
// opens its sink at its start, writes its lines to it and closes it at its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"

namespace zd {

// The double vertical bar of the report margins (code page 437).
inline constexpr char kBar = '\xBA';

// One report's output.
// - printer: the lines are collected and sent as one print job when the sink closes;
// - screen: text is printed at the screen's cursor in the current colours;
// - document: text is appended to p.reports.documentText, each ended line with CR LF;
// - none: nothing is written.
// Columns count from 1 as on the screen; Tab pads with blanks.
class ReportSink {
 public:
  ReportSink(Program& p, ReportTarget target);
  // A sink that was not closed (the report failed) sends nothing to the printer.
  ~ReportSink() = default;
  ReportSink(const ReportSink&) = delete;
  ReportSink& operator=(const ReportSink&) = delete;

  ReportTarget Target() const { return target_; }
  bool ToPrinter() const { return target_ == ReportTarget::kPrinter; }
  // The column the next character goes to.
  int Column() const;
  // Blanks up to column col; from beyond it, a new line and then blanks up to col.
  void Tab(int col);
  // Carriage returns and line feeds inside the text are written as blanks.
  void Text(std::string_view text);
  void At(int col, std::string_view text) {
    Tab(col);
    Text(text);
  }
  void EndLine();
  // Ends the output: the print job (with an unended last line) goes to the printer.
  // Throws RunError(kDevice) when the printer fails.
  void Close();

 private:
  Program& p_;
  ReportTarget target_;
  std::string line_;                // the printer's line being built
  std::vector<std::string> lines_;  // the printer's finished lines
  size_t documentLineStart_ = 0;    // where the document's current line starts
  bool closed_ = false;
};

// The report text colour (settings field 10) as the printing colour; the background stays.
void SetReportColour(Program& p);

// "Y to print, spacebar to view   " at row 12, five columns left of the menu column; sets
// p.reports.sink to the screen (space or N) or the printer (Y, then Enter at the print
// notice). For the printer the notice window stays open for the report to close; space at the
// notice asks again.
void PrintViewPrompt(Program& p, int menuColumn);

// The print notice: "Press " + the Enter symbol (characters 17 and 217) + " to print or
// spacebar to abort".
std::string PrintNoticeText();

}  // namespace zd
