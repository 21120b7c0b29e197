// Batch files: the raw birth data of many charts, one fixed-column line each (name 10,
// date 10, time 5, latitude 5, longitude 5 or 6 characters), created through a dialog and
// run to compute and save every chart as a chart data file.
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"

namespace zd {

// The fields of one batch line; `ok` is false for a line that is not 35 or 36 long.
struct BatchLine {
  bool ok = false;
  std::string nameNotes, dateText, timeText, latText, lonText;
};
BatchLine SplitBatchLine(std::string_view line);

// The latitude as the batch dialog takes it: five characters, the third N or S in either
// case, degrees and minutes each 0 to 89.
bool BatchLatitudeAccepted(std::string_view text);

// Batch Create (command 46): asks for the batch name in its own window (left open for the
// caller to close) and then for one chart after another in the batch entry window,
// appending each as a line to <name>.BCH in the working directory. Sets the chart kind to
// ChartKind::kBatch and changes nothing else of the current chart.
void CreateBatchFile(Program& p);

// Run Batch (command 57): a .BCH file of the working directory chosen with the selector;
// every line is computed and saved under the first eight characters of its name in the
// default directory. A line whose time, date or place does not pass the entry checks is
// skipped with a message naming its line number; a line of another length ends the run with
// the message "Line N has the wrong length: the run ends here", which waits for Esc.
// Afterwards the activity tag is empty and the chart in memory is the last one saved, whole
// and computed (name, texts, town and numbers as its file holds them); when no line was
// saved, the chart from before the run.
void RunBatchFile(Program& p);

}  // namespace zd
