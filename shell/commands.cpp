#include "shell/commands.h"

#include "analysis/aspects.h"
#include "analysis/derived.h"
#include "analysis/details.h"
#include "core/ephemeris.h"
#include "core/prompts.h"
#include "entry/entry.h"
#include "entry/gazetteer.h"
#include "entry/timetables.h"
#include "core/preferences.h"
#include "graphics/text_wheel.h"
#include "graphics/wheel.h"
#include "shell/modern_chart.h"

namespace zd {

namespace {

// The derived charts' entry steps, from the entry dialogs.
class EntryDerivedSteps : public DerivedChartSteps {
 public:
  explicit EntryDerivedSteps(Program& p) : p_(p) {}
  bool LookUpTown() override { return zd::LookUpTown(p_); }
  SequenceResult ComputeFromJulianDay() override {
    p_.chart.record.houseUt = p_.chart.record.ut;
    EntryQuestions questions(p_, /*escapeGivesUp=*/true);
    const SequenceResult result = RunCalculationSequence(
        p_.chart, questions, EntrySequenceOptions(p_), SequenceStart::kFromJulianDay);
    ShowEphemerisNotice(p_);
    return result;
  }
  bool EnterTransitMoment() override {
    OpenEntryWindow(p_, ChartKind::kTransit);
    const bool entered = zd::EnterTransitMoment(p_);
    p_.windows.Close();
    return entered;
  }

 private:
  Program& p_;
};

// The picture stays until Esc; every other key is read and ignored.
void Wheel(Program& p, Zodiac zodiac) {
  p.chart.state.zodiac = zodiac;
  DrawChartWheel(p);
  if (p.graphics.Active()) {
    const ModernWheelChart chart = ModernChartOf(p, zodiac == Zodiac::kSidereal);
    // The same chart in text cells, for a terminal that shows no images.
    p.graphics.SetCellPicture(TextWheel(chart, Is(p.prefs, "glyphs", "letters")
                                                   ? WheelGlyphs::kLetters
                                                   : WheelGlyphs::kSymbols));
    // The modern wheel where the terminal shows images, drawn at its pixel size.
    if (Is(p.prefs, "wheel", "modern")) p.graphics.SetRenderer(ModernWheelRenderer(chart));
  }
  WaitEsc(p);
}

void AspectGrid(Program& p, AspectGridKind kind) {
  p.reports.aspectGridKind = kind;
  AspectCommand(p, kind);
}

void SummerTime(Program& p, int table) {
  p.entry.timeTableCode = table;
  SummerTimeCommand(p);
}

}  // namespace

namespace handler {

After Directory(Program& p) {
  return DirectoryDialog(p) ? After::kRestoreBar : After::kNothing;
}

void Shell(Program& p) {
  p.windows.Close();
  p.screen.Print("Type EXIT to return to ZD");
  p.interpreter.Run("Type EXIT to return to ZD");
}

void DataEntry(Program& p) {
  DataEntryCommand(p);
}

void BatchCreate(Program& p) {
  CreateBatchFile(p);
  p.windows.Close();
}

void WesternWheel(Program& p) {
  Wheel(p, Zodiac::kTropical);
}

void SiderealWheel(Program& p) {
  Wheel(p, Zodiac::kSidereal);
}

void TropicalDetails(Program& p) {
  ChartDetailsCommand(p, Zodiac::kTropical);
}

void SiderealDetails(Program& p) {
  ChartDetailsCommand(p, Zodiac::kSidereal);
}

void NatalAspects(Program& p) {
  AspectGrid(p, AspectGridKind::kNatal);
}

void HarmonicAspects(Program& p) {
  AspectGrid(p, AspectGridKind::kHarmonic);
}

void Solar(Program& p) {
  EntryDerivedSteps steps(p);
  if (ChartGuard(p)) SolarReturn(p, steps);  // which closes its own window
}

void Progressions(Program& p) {
  EntryDerivedSteps steps(p);
  Progression(p, steps);
}

void Transits(Program& p) {
  EntryDerivedSteps steps(p);
  TransitCommand(p, steps);
}

void Britain(Program& p) {
  SummerTime(p, timetable::kBritain);
}

void France(Program& p) {
  SummerTime(p, timetable::kFrance);
}

void Germany(Program& p) {
  SummerTime(p, timetable::kGermany);
}

void Spain(Program& p) {
  SummerTime(p, timetable::kSpain);
}

void Holland(Program& p) {
  SummerTime(p, timetable::kHolland);
}

void UnitedStates(Program& p) {
  p.entry.timeTableCode = timetable::kUnitedStates;
  ShowTimeZoneTable(p, p.fs, HighlightAttr(p));
}

After Colours(Program& p) {
  return ColoursDialog(p) ? After::kRedraw : After::kRestoreBar;
}

void About(Program& p) {
  p.windows.Open(6, 51, 5, 25, WindowAttr(p), 1, 2, 0);
  p.screen.Write(7, 53, "Zodiora", WindowAttr(p));
  p.screen.Write(8, 53, kVersionText, WindowAttr(p));
  // The working folder, as the system names it; a long one keeps its end, which tells
  // folders apart (the window's inside has 21 columns from 53).
  std::string folder = "/" + p.fs.CurrentDirectoryOnDrive();
  for (char& c : folder)
    if (c == '\\') c = '/';
  constexpr size_t kRoom = 21;
  if (folder.size() > kRoom) folder = "..." + folder.substr(folder.size() - (kRoom - 3));
  p.screen.Write(9, 53, folder, WindowAttr(p));
  WaitForEsc(p);
}

}  // namespace handler

}  // namespace zd
