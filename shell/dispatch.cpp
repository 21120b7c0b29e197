#include "shell/dispatch.h"

#include "analysis/ascii.h"
#include "analysis/aspects.h"
#include "analysis/derived.h"
#include "analysis/details.h"
#include "analysis/housetable.h"
#include "core/prompts.h"
#include "entry/entry.h"
#include "entry/gazetteer.h"
#include "files/batch.h"
#include "files/chartfile.h"
#include "files/utilities.h"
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
  void LookUpTown() override { zd::LookUpTown(p_); }
  SequenceResult ComputeFromJulianDay() override {
    p_.chart.record.houseUt = p_.chart.record.ut;
    EntryQuestions questions(p_);
    return RunCalculationSequence(p_.chart, questions, EntrySequenceOptions(p_),
                                  SequenceStart::kFromJulianDay);
  }
  bool EnterTransitMoment() override {
    OpenEntryWindow(p_, "Transit");
    const bool entered = zd::EnterTransitMoment(p_);
    p_.windows.Close();
    return entered;
  }

 private:
  Program& p_;
};

}  // namespace

After RunCommand(Program& p, int command) {
  switch (command) {
    case 13:  // Files: Load
      LoadChartFile(p);
      return After::kRestoreBar;
    case 17:  // Files: Put
      PutCommand(p);
      return After::kRestoreBar;
    case 149: {  // Predict: Progressions
      EntryDerivedSteps steps(p);
      if (ChartGuard(p)) Progression(p, steps);
      return After::kRestoreBar;
    }
    case 185: {  // Predict: Transits
      EntryDerivedSteps steps(p);
      TransitCommand(p, steps);
      return After::kRestoreBar;
    }
    case 21:  // Files: Directory
      return DirectoryDialog(p) ? After::kRestoreBar : After::kNothing;
    case 29:  // Files: Shell
      Shell(p);
      return After::kRedraw;
    case 33:  // Files: Orbs
      OrbsDialog(p);
      return After::kRestoreBar;
    case 37:  // Files: Quit
      Quit(p);
      return After::kNothing;
    case 35:  // Data: Data Entry
      p.chart.state.entryMode = 0;
      p.chart.state.kind = "Birth  ";
      p.chart.record.nameNotes.clear();
      p.chart.state.derivedLabel.clear();
      EnterBirthData(p);
      return After::kRestoreBar;
    case 46:  // Data: Batch Create
      CreateBatchFile(p);
      p.windows.Close();
      return After::kRestoreBar;
    case 57:  // Data: Run Batch
      RunBatchFile(p);
      return After::kRestoreBar;
    case 54:  // Horoscope: Western
    case 71:  // Horoscope: Sidereal
      if (p.chart.state.computed == 0) {
        WarningBeep(p);
        return After::kRestoreBar;
      }
      return After::kRedraw;
    case 25:  // Files: Output ASCII
      if (ChartGuard(p)) AsciiOutput(p);
      return After::kRestoreBar;
    case 88:  // Charts: Tropical
      if (ChartGuard(p)) ChartDetailsCommand(p, "T");
      return After::kRestoreBar;
    case 116:  // Charts: Sidereal
      if (ChartGuard(p)) ChartDetailsCommand(p, "S");
      return After::kRestoreBar;
    case 144:  // Charts: Natal Aspects
    case 172:  // Charts: Harmonic Aspects
      if (ChartGuard(p)) {
        p.aspectGridKind = command == 144 ? 0 : 1;
        AspectCommand(p, p.aspectGridKind);
      }
      return After::kRestoreBar;
    case 200:  // Charts: Houses (refuses with two beeps)
      if (p.chart.state.computed == 0) {
        WarningBeep(p);
        WarningBeep(p);
      } else {
        HousesCommand(p);
      }
      return After::kRestoreBar;
    case 113: {  // Predict: Solar (refused while the chart is itself a solar return)
      if (p.chart.state.derivedLabel.rfind("SSR", 0) == 0) {
        WarningBeep(p);
        return After::kRestoreBar;
      }
      EntryDerivedSteps steps(p);
      if (ChartGuard(p)) SolarReturn(p, steps);
      p.windows.Close();  // the solar return's window, or the menu when there was none
      return After::kRestoreBar;
    }
    case 221:  // Predict: Kalachakra
    case 257:  // Predict: Western
    case 293:  // Predict: Predict
      MessageBox(p, "This function is not available");
      return After::kRestoreBar;
    case 141:
    case 186:
    case 231:
    case 276:
    case 321:  // Time: summer-time tables
    case 366:  // Time: United States
      return After::kRestoreBar;
    case 160:  // Other: Utilities
      FileUtilities(p);
      return After::kRestoreBar;
    case 211:  // Other: Colours
      return ColoursDialog(p) ? After::kRedraw : After::kRestoreBar;
    case 262:  // Other: About
      About(p);
      return After::kRestoreBar;
    default:
      return After::kRestoreBar;
  }
}

}  // namespace zd
