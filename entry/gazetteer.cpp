#include "entry/gazetteer.h"

#include "core/inputfield.h"
#include "core/prompts.h"
#include "core/text.h"
#include "platform/errors.h"

namespace zd {

std::optional<std::string_view> GazetteerReader::Next() {
  if (pos_ >= text_.size()) return std::nullopt;
  size_t end = text_.find_first_of(",\n", pos_);
  if (end == std::string_view::npos) {
    // A last line without its line end that is shorter than a record is the stub of an
    // append cut short: it holds no coordinates to take.
    if (text_.size() - pos_ < kShortestTownLine) {
      pos_ = text_.size();
      return std::nullopt;
    }
    end = text_.size();
  }
  std::string_view line = text_.substr(pos_, end - pos_);
  pos_ = end + 1;
  if (end < text_.size() && text_[end] == '\n' && !line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

bool TownMatches(std::string_view line, std::string_view key) {
  return line.substr(0, 6) == key.substr(0, 6);
}

bool TownNameIs(std::string_view line, std::string_view key) {
  return line.size() >= 16 && TownMatches(line, key) &&
         TrimRight(line.substr(0, 16)) == TrimRight(key);
}

std::optional<std::string> FindTown(std::string_view text, std::string_view key,
                                    std::string& lastLine) {
  if (TownNameIs(lastLine, key)) return lastLine;
  // Without a line of the whole name the text is read to its end, since only then is it
  // known that no such line comes after the first six-character match.
  const std::string remembered = lastLine;
  std::optional<std::string> first;
  GazetteerReader reader(text);
  while (auto line = reader.Next()) {
    lastLine.assign(*line);
    if (TownNameIs(*line, key)) return lastLine;
    if (!first && TownMatches(*line, key)) first = lastLine;
  }
  if (TownMatches(remembered, key)) first = remembered;
  if (first) lastLine = *first;
  return first;
}

void TakeCoordinates(std::string_view line, std::string& latText, std::string& lonText) {
  if (line.size() == 27) lonText = std::string(line.substr(22, 5));
  if (line.size() == 28) lonText = std::string(line.substr(22, 6));
  latText = line.size() > 16 ? std::string(line.substr(16, 5)) : std::string();
}

std::string TownLine(std::string_view key, std::string_view latText, std::string_view lonText) {
  return std::string(key.substr(0, 6)) + std::string(10, ' ') + std::string(latText) + " " +
         std::string(lonText);
}

bool RefusedInTown(uint8_t c) {
  return c == ',' || c == '"';
}

namespace {

// The gazetteer's text; a missing file is an empty gazetteer.
std::string GazetteerText(FileSystem& fs) {
  if (!fs.Exists(kGazetteerFile)) return {};
  return fs.ReadText(kGazetteerFile);
}

}  // namespace

bool LookUpTown(Program& p, std::string& townText, TownFound& townFound, std::string& latText,
                std::string& lonText) {
  p.screen.Write(11, 22, "Town of Birth:", WindowAttr(p));
  const FieldAnswer typed = AnswerAt(p, 11, 37, 15, {}, RefusedInTown);
  std::string key = UpperTown(typed.text);
  townText = key;
  std::optional<std::string> line = FindTown(GazetteerText(p.fs), key, p.entry.lastTownLine);
  if (!line) {
    townFound = TownFound::kNotFound;
    return !typed.escaped;
  }
  townFound = TownFound::kFound;
  TakeCoordinates(*line, latText, lonText);
  // The gazetteer's own name of the line taken, under the town as typed, so that a town
  // found in another country is seen before the chart is confirmed.
  p.screen.Locate(12, 37);
  p.screen.Print(TrimRight(line->substr(0, 16)));
  p.screen.Locate(15, 37);
  p.screen.Print(latText);
  p.screen.Locate(15, 46);
  p.screen.Print(lonText);
  return !typed.escaped;
}

bool LookUpTown(Program& p) {
  BirthRecord& r = p.chart.record;
  return LookUpTown(p, r.townText, p.chart.state.townFound, r.latText, r.lonText);
}

void AppendTown(Program& p, std::string_view key, std::string_view latText,
                std::string_view lonText) {
  std::string text = TownLine(key, latText, lonText) + "\r\n";
  // A last line without its line end would otherwise run into the new one.
  if (p.fs.Exists(kGazetteerFile)) {
    std::string old = p.fs.ReadText(kGazetteerFile);
    if (!old.empty() && old.back() != '\n') text = "\r\n" + text;
  }
  p.fs.AppendText(kGazetteerFile, text);
}

void AppendTown(Program& p) {
  const BirthRecord& r = p.chart.record;
  AppendTown(p, r.townText, r.latText, r.lonText);
}

}  // namespace zd
