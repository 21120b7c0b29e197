#include "shell/dispatch.h"

#include "analysis/ascii.h"
#include "analysis/aspects.h"
#include "analysis/derived.h"
#include "analysis/details.h"
#include "analysis/housetable.h"
#include "core/prompts.h"
#include "entry/entry.h"
#include "entry/gazetteer.h"
#include "entry/timetables.h"
#include "files/batch.h"
#include "files/chartfile.h"
#include "files/utilities.h"
#include "graphics/wheel.h"
#include "shell/mainscreen.h"
#include "shell/options.h"

namespace zd {

namespace {

void About(Program& p) {
  p.windows.Open(6, 51, 5, 25, WindowAttr(p), 1, 2, 0);
  p.screen.Write(7, 53, "Zodiora", WindowAttr(p));
  p.screen.Write(8, 53, kVersionText, WindowAttr(p));
  WaitForEsc(p);
}

void Shell(Program& p) {
  p.windows.Close();
  p.screen.Print("Type EXIT to return to ZD");
  p.interpreter.Run("Type EXIT to return to ZD");
}

// The derived charts' entry steps, from the entry dialogs.
class EntryDerivedSteps : public DerivedChartSteps {
 public:
  explicit EntryDerivedSteps(Program& p) : p_(p) {}
  bool LookUpTown() override { return zd::LookUpTown(p_); }
  SequenceResult ComputeFromJulianDay() override {
    p_.chart.record.houseUt = p_.chart.record.ut;
    EntryQuestions questions(p_, /*escapeGivesUp=*/true);
    return RunCalculationSequence(p_.chart, questions, EntrySequenceOptions(p_),
                                  SequenceStart::kFromJulianDay);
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

// The summer-time table of a Time command: Britain 31 to Holland 35.
int SummerTimeTableOf(int number) {
  switch (number) {
    case command::kBritain:
      return timetable::kBritain;
    case command::kFrance:
      return timetable::kFrance;
    case command::kGermany:
      return timetable::kGermany;
    case command::kSpain:
      return timetable::kSpain;
    default:
      return timetable::kHolland;
  }
}

}  // namespace

After RunCommand(Program& p, int number) {
  switch (number) {
    case command::kLoad:  // Files: Load
      LoadChartFile(p);
      return After::kRestoreBar;
    case command::kPut:  // Files: Put
      PutCommand(p);
      return After::kRestoreBar;
    case command::kProgressions: {  // Predict: Progressions
      EntryDerivedSteps steps(p);
      if (ChartGuard(p)) Progression(p, steps);
      return After::kRestoreBar;
    }
    case command::kTransits: {  // Predict: Transits
      EntryDerivedSteps steps(p);
      TransitCommand(p, steps);
      return After::kRestoreBar;
    }
    case command::kDirectory:  // Files: Directory
      return DirectoryDialog(p) ? After::kRestoreBar : After::kNothing;
    case command::kShell:  // Files: Shell
      Shell(p);
      return After::kRedraw;
    case command::kOrbs:  // Files: Orbs
      OrbsDialog(p);
      return After::kRestoreBar;
    case command::kQuit:  // Files: Quit
      Quit(p);
      return After::kNothing;
    case command::kDataEntry:  // Data: Data Entry
      DataEntryCommand(p);
      return After::kRestoreBar;
    case command::kBatchCreate:  // Data: Batch Create
      CreateBatchFile(p);
      p.windows.Close();
      return After::kRestoreBar;
    case command::kRunBatch:  // Data: Run Batch
      RunBatchFile(p);
      return After::kRestoreBar;
    case command::kWestern:        // Horoscope: Western
    case command::kSiderealWheel:  // Horoscope: Sidereal
      if (p.chart.computed == false) {
        WarningBeep(p);
        return After::kRestoreBar;
      }
      p.chart.state.zodiac = number == command::kWestern ? Zodiac::kTropical : Zodiac::kSidereal;
      DrawChartWheel(p);
      // The picture stays until Esc; every other key is read and ignored.
      WaitEsc(p);
      return After::kRedraw;
    case command::kOutputAscii:  // Files: Output ASCII
      if (ChartGuard(p)) AsciiOutput(p);
      return After::kRestoreBar;
    case command::kTropicalDetails:  // Charts: Tropical
      if (ChartGuard(p)) ChartDetailsCommand(p, Zodiac::kTropical);
      return After::kRestoreBar;
    case command::kSiderealDetails:  // Charts: Sidereal
      if (ChartGuard(p)) ChartDetailsCommand(p, Zodiac::kSidereal);
      return After::kRestoreBar;
    case command::kNatalAspects:     // Charts: Natal Aspects
    case command::kHarmonicAspects:  // Charts: Harmonic Aspects
      if (ChartGuard(p)) {
        p.reports.aspectGridKind =
            number == command::kNatalAspects ? AspectGridKind::kNatal : AspectGridKind::kHarmonic;
        AspectCommand(p, p.reports.aspectGridKind);
      }
      return After::kRestoreBar;
    case command::kHouses:  // Charts: Houses (refuses with two beeps)
      if (p.chart.computed == false) {
        WarningBeep(p);
        WarningBeep(p);
      } else {
        HousesCommand(p);
      }
      return After::kRestoreBar;
    case command::kSolar: {  // Predict: Solar (refused while the chart is itself a solar return)
      if (p.chart.derivedLabel.rfind("SSR", 0) == 0) {
        WarningBeep(p);
        return After::kRestoreBar;
      }
      EntryDerivedSteps steps(p);
      if (ChartGuard(p)) SolarReturn(p, steps);
      return After::kRestoreBar;
    }
    case command::kKalachakra:      // Predict: Kalachakra
    case command::kPredictWestern:  // Predict: Western
    case command::kPredict:         // Predict: Predict
      MessageBox(p, "This function is not available");
      return After::kRestoreBar;
    case command::kBritain:  // Time: the summer-time tables
    case command::kFrance:
    case command::kGermany:
    case command::kSpain:
    case command::kHolland:
      p.entry.timeTableCode = SummerTimeTableOf(number);
      SummerTimeCommand(p);
      return After::kRestoreBar;
    case command::kUnitedStates:  // Time: United States
      p.entry.timeTableCode = timetable::kUnitedStates;
      ShowTimeZoneTable(p, HighlightAttr(p));
      return After::kRestoreBar;
    case command::kUtilities:  // Other: Utilities
      FileUtilities(p);
      return After::kRestoreBar;
    case command::kColours:  // Other: Colours
      return ColoursDialog(p) ? After::kRedraw : After::kRestoreBar;
    case command::kAbout:  // Other: About
      About(p);
      return After::kRestoreBar;
    default:
      return After::kRestoreBar;
  }
}

}  // namespace zd
