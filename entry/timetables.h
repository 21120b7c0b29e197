// The Time menu: the summer-time rule of a year for five European countries, read from
// the tables bst31.NEC to bst35.NEC, and the United States time-zone table US.NEC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/program.h"
#include "core/prompts.h"

namespace zd {

// Summer-time table codes; the file of code n is "bst" n ".NEC".
namespace timetable {
inline constexpr int kBritain = 31;
inline constexpr int kFrance = 32;
inline constexpr int kGermany = 33;
inline constexpr int kSpain = 34;
inline constexpr int kHolland = 35;
inline constexpr int kUnitedStates = 37;  // the time-zone table US.NEC
}  // namespace timetable

inline constexpr const char* kTimeZoneFile = "US.NEC";
inline constexpr const char* kEndLine = "THEE";
inline constexpr const char* kNotKept = "Summer Time not kept";
// Shown for a year outside the years a table holds, instead of kNotKept.
std::string NotCoveredText(std::string_view first, std::string_view last);
inline constexpr int kRuleWidth = 57;      // characters of a rule line the window shows
inline constexpr int kTimeZoneRows = 19;   // lines of the time-zone window
inline constexpr int kTimeZoneWidth = 74;  // characters of a time-zone line it shows

// "bst31.NEC" for code 31.
std::string SummerTimeFile(int code);

// Looks a year up in a summer-time table's text, each line read as one text item: the
// first item whose first four characters equal the four of `year`, or nothing when an item
// beginning with "THEE" comes first. A table that ends without its "THEE" item first throws
// RunError (kBadData) naming the file.
std::optional<std::string> FindSummerRule(std::string_view text, std::string_view year,
                                          std::string_view file);

// The years a summer-time table holds: the first four characters of its first and last
// lines that begin with four digits, before the end line; both empty when there is none.
struct TableYears {
  std::string first, last;
};
TableYears SummerTableYears(std::string_view text);

// Whether a year typed in the "Year?" box is one the table covers: four digits from the
// first to the last year it holds. A year it covers without a line of its own kept no
// summer time; of any other the table says nothing.
bool CoversYear(const TableYears& years, std::string_view year);

// The "Year?" box at row 8, column 50 with a four-character field. Returns the four typed
// characters, all blanks when nothing was typed or Esc was pressed. The box stays open.
std::string AskYear(const Ui& ui);
// Reads the table of `code` and shows the rule of `year` in a framed window until Esc: its
// line, "Summer Time not kept" for a year the table covers without a line, or which years
// the table covers.
void ShowSummerTimeRule(const Ui& ui, FileSystem& fs, int code, uint8_t attr,
                        std::string_view year);
// Shows US.NEC in a framed window, one line a row, until Esc.
void ShowTimeZoneTable(const Ui& ui, FileSystem& fs, uint8_t attr);

// The five summer-time commands: the year is asked, then the rule of table p.entry.timeTableCode
// shown; a blank year closes the box and reads nothing.
void SummerTimeCommand(Program& p);

}  // namespace zd
