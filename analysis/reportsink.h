// Where a report goes: the printer, the screen, the ASCII document or nowhere. Every report
// opens its sink at its start, writes its lines to it and closes it at its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"

namespace zd {

// Report selector values (Program::reportSink).
inline constexpr int kSinkPrinter = 1;
inline constexpr int kSinkScreen = 2;
inline constexpr int kSinkDocument = 3;
inline constexpr int kSinkNone = 9;

// The double vertical bar of the report margins (code page 437).
inline constexpr char kBar = '\xBA';

// One report's output.
// - printer (1): the lines are collected and sent as one print job when the sink closes;
// - screen (2): text is printed at the screen's cursor in the current colours;
// - document (3): text is appended to p.documentText, each ended line with CR LF;
// - none (9) and any other value: nothing is written.
// Columns count from 1 as on the screen; Tab pads with blanks.
class ReportSink {
 public:
  ReportSink(Program& p, int selector);
  // A sink that was not closed (the report failed) sends nothing to the printer.
  ~ReportSink() = default;
  ReportSink(const ReportSink&) = delete;
  ReportSink& operator=(const ReportSink&) = delete;

  int Selector() const { return selector_; }
  bool ToPrinter() const { return selector_ == kSinkPrinter; }
  // The column the next character goes to.
  int Column() const;
  // Blanks up to column col; from beyond it, a new line and then blanks up to col.
  void Tab(int col);
  void Text(std::string_view text);
  void At(int col, std::string_view text) {
    Tab(col);
    Text(text);
  }
  void EndLine();
  // The double vertical bar that starts the report lines: on the printer a blank instead,
  // so that printed lines keep their columns with the printer's single-blank margin.
  std::string Bar() const { return ToPrinter() ? " " : std::string(1, kBar); }
  // Ends the output: the print job (with an unended last line) goes to the printer.
  // Throws RunError(kDevice) when the printer fails.
  void Close();

 private:
  Program& p_;
  int selector_;
  std::string line_;                // the printer's line being built
  std::vector<std::string> lines_;  // the printer's finished lines
  size_t documentLineStart_ = 0;    // where the document's current line starts
  bool closed_ = false;
};

// The printer device of the program: p.printer, or the system print spooler.
Printer& PrinterOf(Program& p);

// The report text colour (settings field 10) as the printing colour; the background stays.
void SetReportColour(Program& p);

// "Y to print, spacebar to view   " at row 12, five columns left of the menu column; sets
// p.reportSink to 2 (space or N) or 1 (Y, then Enter at the print notice). With 1 the
// notice window stays open for the report to close; space at the notice asks again.
void PrintViewPrompt(Program& p, int menuColumn);

// The print notice: "Press " + the Enter symbol (characters 17 and 217) + " to print or
// spacebar to abort".
std::string PrintNoticeText();

}  // namespace zd
