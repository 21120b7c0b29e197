// The gazetteer: read line by line, looked up, and a town appended and found again.
#include "entry/gazetteer.h"

#include <string>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string_view text = fuzz::Text(data, size);
  // Every line the reader gives lies inside the text; a line it takes from the very end
  // without a line end is as long as a record at least (a shorter one is an append's stub).
  GazetteerReader reader(text);
  size_t lines = 0;
  while (auto line = reader.Next()) {
    ZD_FUZZ_CHECK(line->data() >= text.data() && line->data() + line->size() <= text.data() + size);
    if (line->data() + line->size() == text.data() + size)
      ZD_FUZZ_CHECK(line->size() >= kShortestTownLine);
    ZD_FUZZ_CHECK(++lines <= size + 1);
  }
  // Looked up by the first line's own six characters and by a town of the shipped file.
  for (std::string key :
       {std::string(text.substr(0, text.find_first_of(",\r\n"))), std::string("PARIS          ")}) {
    std::string last;
    const auto found = FindTown(text, key, last);
    if (!found) continue;
    ZD_FUZZ_CHECK(TownMatches(*found, key));
    // A line of the key's whole name, when there is one, is what is taken.
    bool whole = false;
    GazetteerReader all(text);
    while (auto line = all.Next()) whole = whole || TownNameIs(*line, key);
    if (whole) ZD_FUZZ_CHECK(TownNameIs(*found, key));
    std::string lat = "51N30", lon = "000W10";
    TakeCoordinates(*found, lat, lon);
    ZD_FUZZ_CHECK(lat.size() <= 5 && lon.size() <= 6);
  }

  // Appended: the new record is the file's last line, and a lookup that finds no other
  // town of its six characters first returns it.
  fuzz::ClearUserFiles();
  fuzz::WriteFile(kGazetteerFile, text);
  fuzz::Desk desk(false);
  const std::string key = "ZZFUZZ         ";
  AppendTown(desk.program, key, "12N34", "123E45");
  const std::string after = fuzz::ReadFile(kGazetteerFile);
  ZD_FUZZ_CHECK(after.compare(0, size, text) == 0);
  ZD_FUZZ_CHECK(after.size() >= 30 &&
                after.substr(after.size() - 30) == "ZZFUZZ          12N34 123E45\r\n");
  std::string last;
  const auto found = FindTown(after, key, last);
  ZD_FUZZ_CHECK(found.has_value());
  if (text.find("ZZFUZZ") == std::string_view::npos) {
    std::string lat, lon;
    TakeCoordinates(*found, lat, lon);
    ZD_FUZZ_CHECK(lat == "12N34" && lon == "123E45");
  }
  return 0;
}
