// The town gazetteer towns2.nec: one town per line, the name in columns 1-16 (found by its
// whole name or by its first six characters, see FindTown), the latitude text in columns
// 17-21, a blank, and the longitude text in columns 23-27 (five characters) or 23-28 (six
// characters).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/program.h"

namespace zd {

inline constexpr const char* kGazetteerFile = "towns2.nec";

// The length of the shorter record form, "NNNNNN" + 10 blanks + "ddXmm" + blank + "ddXmm".
inline constexpr size_t kShortestTownLine = 27;

// Reads the gazetteer text line by line as the lookup does: a line ends at a line end
// (with or without carriage return), and a comma ends it early, the rest of the line being
// read as the next one. Blanks are kept. A last line without its line end that is shorter
// than kShortestTownLine is not read (what an append cut short would leave).
class GazetteerReader {
 public:
  explicit GazetteerReader(std::string_view text) : text_(text) {}
  std::optional<std::string_view> Next();

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Whether the first six characters of a line equal the first six of the key (a line or
// key shorter than six characters compares what it has).
bool TownMatches(std::string_view line, std::string_view key);

// Whether a line holds the key's whole name: its columns 1 to 16 without trailing blanks
// equal the key without trailing blanks (a line shorter than 16 characters never does).
bool TownNameIs(std::string_view line, std::string_view key);

// The line a typed town finds. A line of its whole name is preferred: the first such line
// in file order. Without one, the first line whose six characters match is taken, so that
// "Konstanz" finds KONSTANZ although KONSTANTINOPEL comes first, while a line the program
// appended (six characters of the name) is found by any spelling that begins like it.
// `lastLine` is the line the previous lookup took (or read last, after a miss). It is
// taken at once when it holds the whole name. When it matches by six characters only, it
// is taken when the text has no line of the whole name, in place of the text's first
// six-character match (the text is read to its end to know that). Afterwards `lastLine`
// is the line taken; after a miss it is the last line of the text (unchanged when the
// text has no lines).
std::optional<std::string> FindTown(std::string_view text, std::string_view key,
                                    std::string& lastLine);

// The coordinate texts of a gazetteer line: the latitude from columns 17 to 21 (what there
// is of them), the longitude from the last five characters of a 27-character line or the
// last six of a 28-character one. A line of another length leaves the longitude unchanged.
void TakeCoordinates(std::string_view line, std::string& latText, std::string& lonText);

// The line the program appends for a town (without its line end): the first six
// characters of the key, ten blanks, the latitude text, one blank, the longitude text.
std::string TownLine(std::string_view key, std::string_view latText, std::string_view lonText);

// The characters a typed town does not take: the comma would split its gazetteer line and
// the double quote would break the chart file.
bool RefusedInTown(uint8_t c);

// Asks "Town of Birth:" at row 11, looks the town up and sets the town text (upper case,
// 15 characters), the town-found marker (1 found, 0 not) and, when found, the latitude and
// longitude texts, which are then shown at row 15. A missing gazetteer finds nothing.
// Returns false when the town field was left with Esc (it is looked up all the same, as a
// blank town, for the dialogs that take that as an answer).
bool LookUpTown(Program& p, std::string& townText, TownFound& townFound, std::string& latText,
                std::string& lonText);
// The same into the birth data record and the chart state.
bool LookUpTown(Program& p);

// Appends a town line for the key with the latitude and longitude texts to the gazetteer,
// creating the file when it is missing.
void AppendTown(Program& p, std::string_view key, std::string_view latText,
                std::string_view lonText);
// The same for the record's town, latitude and longitude texts.
void AppendTown(Program& p);

}  // namespace zd
