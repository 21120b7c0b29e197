// The pull-down menu after a command that is refused or given up: every item of every menu
// is chosen, with no chart and with one, and left with Esc at its first question; the
// screen must then be the one the item was chosen from, pull-down and bar intact, so that
// the next arrow key moves inside that menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/mainscreen.h"
#include "shell/commands.h"
#include "tests/rig.h"

namespace zd {
namespace {

using test::Rig;

// The program on its main screen, optionally with a chart typed in.
struct Desk {
  explicit Desk(bool withChart) {
    rig.dir.WriteFile("towns2.nec", "ROME            41N54 12E29\r\n");
    for (const char* table : {"bst31.NEC", "bst32.NEC", "bst33.NEC", "bst34.NEC", "bst35.NEC",
                              "US.NEC"})
      std::filesystem::copy_file(std::string(ZODIORA_SOURCE_DIR "/data/") + table,
                                 rig.dir.Path() + "/" + table);
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    if (withChart) {
      Run("{Alt-D}{Enter}Anna North{Enter}14:30{Enter}15/06/1985{Enter}London{Enter}"
          "51N30{Enter}000W10{Enter}n{Enter}y");
      EXPECT_TRUE(rig.program.chart.computed);
    }
    rig.keyboard.seen.clear();
    rig.sound.played.clear();
  }
  void Run(const std::string& script) { rig.RunMainLoop(script); }
  Rig rig;
};

// Alt with the menu's first letter, then Down to the item.
std::string ToItem(int menu, int item) {
  std::string keys = std::string("{Alt-") + kMenuBar[menu].title[0] + "}";
  for (int i = 1; i < item; ++i) keys += "{Down}";
  return keys;
}

// The commands that redraw the main screen on purpose, which opens the Files menu afresh:
// Shell, and the two wheels when there is a chart to draw.
bool LeavesTheMenu(int menu, int item, bool withChart) {
  if (menu == 1 && item == 5) return true;  // Shell
  if (menu == 3 && withChart) return true;  // the wheels
  return false;
}

// The keys that bring a command back to its menu: Esc at its first question, which the menu
// loop ignores when the command was refused. The reports' "Y to print, spacebar to view"
// (the chart reports, Kalachakra) takes no Esc: the space views the report, and Esc closes
// it.
// Quit's yes/no questions take no Esc either: N answers "Save data first" (asked while the
// chart was never saved) and "Are you sure".
std::string EscapesBack(int menu, int item, bool withChart) {
  if (menu == 4 && withChart) return "{Space}{Esc}";
  if (menu == 5 && item == 4 && withChart) return "{Space}{Esc}";  // Kalachakra's report
  if (menu == 1 && item == 7) return withChart ? "nn" : "n";
  return "{Esc}";
}

TEST(MenuAfterCommand, ARefusedOrAbandonedCommandLeavesItsPullDownIntact) {
  for (bool withChart : {false, true}) {
    for (int menu = 1; menu <= kMenuCount; ++menu) {
      for (int item = 1; item <= ItemCount(menu); ++item) {
        if (LeavesTheMenu(menu, item, withChart)) continue;
        SCOPED_TRACE(std::string(kMenuBar[menu].title) + " item " + std::to_string(item) +
                     (withChart ? " with a chart" : " with no chart"));
        Desk d(withChart);
        const std::string toItem = ToItem(menu, item);
        const std::string back = toItem + "{Enter}" + EscapesBack(menu, item, withChart);
        // Down then Up probe the menu afterwards; the last Esc is ignored by the menu loop.
        d.Run(back + "{Down}{Up}{Esc}");
        const size_t enter = ParseKeyScript(toItem).size();
        const size_t returned = ParseKeyScript(back).size();
        ASSERT_EQ(d.rig.keyboard.seen.size(), returned + 4);  // and the read that found none
        EXPECT_EQ(d.rig.SeenAt(returned), d.rig.SeenAt(enter));      // back in the menu
        EXPECT_EQ(d.rig.SeenAt(returned + 2), d.rig.SeenAt(enter));  // after Down and Up
      }
    }
  }
}

// The case as a user met it: with no chart, Solar is refused; Down then moves in the
// Predict menu, and Left opens the Charts menu with nothing of Predict left beside it.
TEST(MenuAfterCommand, RefusedSolarKeepsPredictOpenAndLeftOpensChartsCleanly) {
  Desk charts(false);
  charts.Run("{Alt-C}");
  Desk d(false);
  d.Run("{Alt-P}{Enter}{Down}");
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 1);
  Desk down(false);
  down.Run("{Alt-P}{Down}");
  // (The bar is restored after every command, the Predict title with the others.)
  EXPECT_EQ(d.rig.screen.Dump(), down.rig.screen.Dump());
  d.Run("{Left}");
  EXPECT_EQ(d.rig.screen.Dump(true), charts.rig.screen.Dump(true));
}

}  // namespace
}  // namespace zd
