// The table of commands walked through the keys: every item of every menu is reached by
// the arrows and Enter, forms its number and runs its handler; the function keys reach
// theirs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/prompts.h"
#include "core/text.h"
#include "files/chartfile.h"
#include "shell/dispatch.h"
#include "shell/mainscreen.h"
#include "shell/menus.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

// A program at its main screen, Files open, with Anna's chart in memory.
struct Desk {
  Desk() {
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    std::string error;
    EXPECT_TRUE(test::LoadChartText(rig.program, test::kAnnaChart, error)) << error;
    // Two chart files and two batch files for the file selector to list, and the time-zone
    // table of the United States.
    for (const char* name : {"ONE.DAT", "TWO.DAT", "ONE.BCH", "TWO.BCH"})
      rig.dir.WriteFile(name, "");
    std::filesystem::copy_file(ZODIORA_SOURCE_DIR "/data/US.NEC", rig.dir.Path() + "/US.NEC");
  }
  Rig rig;
};

// What shows that a command's handler ran: a text on the screen while it read a key (and
// not before), "@R,C" for a window with a double frame whose top left corner is at row R,
// column C, or one of the marks below.
constexpr const char* kInterpreterRan = "(interpreter)";
constexpr const char* kWheelDrawn = "(wheel)";
constexpr const char* kQuitting = "(quit)";

// The menu items by their command numbers (menu column x item row + menu index), the keys
// that end each command, and its sign.
struct Case {
  int number;
  const char* item;  // the item text's first word(s)
  const char* keys;
  const char* sign;
  // What else the command leaves behind that tells it from its neighbours, or null.
  bool (*also)(const Program&) = nullptr;
};
constexpr auto kTropical = [](const Program& p) {
  return p.chart.state.zodiac == Zodiac::kTropical;
};
constexpr auto kSidereal = [](const Program& p) {
  return p.chart.state.zodiac == Zodiac::kSidereal;
};
template <int kCode>
bool TableCode(const Program& p) {
  return p.entry.timeTableCode == kCode;
}
const Case kCases[] = {
    {13, "Load", "{Esc}", "*.DAT"},
    {17, "Put", "{Enter}", "  Save  "},
    {21, "Directory", "{Enter}", "@9,9"},
    {25, "Output ASCII", "{Enter}", "Filename"},
    {29, "Shell", "", kInterpreterRan},
    {33, "Orbs", "{Enter}{Enter}{Enter}{Enter}", "Major"},
    {37, "Quit", "y", kQuitting},
    {35, "Data Entry", "{Esc}", "Enter Birth   Data"},
    {46, "Batch Create", "{Enter}", "Batch name"},
    {57, "Run Batch", "{Esc}", "*.BCH"},
    {54, "Western", "{Esc}", kWheelDrawn, kTropical},
    {71, "Sidereal", "{Esc}", kWheelDrawn, kSidereal},
    {88, "Tropical", " {Esc}", "Y to print, spacebar to view", kTropical},
    {116, "Sidereal", " {Esc}", "Y to print, spacebar to view", kSidereal},
    {144, "Natal Aspects", "n{Esc}", "Y to print",
     [](const Program& p) { return p.reports.aspectGridKind == AspectGridKind::kNatal; }},
    {172, "Harmonic Aspects", "n{Esc}", "Y to print",
     [](const Program& p) { return p.reports.aspectGridKind == AspectGridKind::kHarmonic; }},
    {200, "Houses", "n{Esc}", "Y to print"},
    {113, "Solar", "{Enter}", "Calculate a Solar Return (SSR)"},
    {149, "Progressions", "{Enter}", "Day for a year progressions"},
    {185, "Transits", "{Enter}", "Enter Transit Data"},
    {221, "Kalachakra", " {Esc}", "Kalachakra: Anna"},
    {257, "Western", "{Esc}", "interp.txt is missing"},  // the rig has no installation data
    {293, "Predict", "2000{Enter} {Esc}", "Prediction for Anna, 2000 to 2001"},
    {141, "Britain", "{Enter}", "Year?", TableCode<31>},
    {186, "France", "{Enter}", "Year?", TableCode<32>},
    {231, "Germany", "{Enter}", "Year?", TableCode<33>},
    {276, "Spain", "{Enter}", "Year?", TableCode<34>},
    {321, "Holland", "{Enter}", "Year?", TableCode<35>},
    {366, "United States", "{Esc}", "Eastern", TableCode<37>},
    {160, "Utilities", "{Esc}", "1. Rename a DAT file"},
    {211, "Colours", "{Enter}", "Enter numbers between 1 and 15"},
    {262, "About", "{Esc}", "Version 1.0"},
    {313, "Preferences", "{Esc}", "Birth-time zone    ut local"},
};

const Case* CaseOf(int number) {
  for (const Case& c : kCases)
    if (c.number == number) return &c;
  return nullptr;
}

bool SignShown(const Rig& rig, const std::string& sign) {
  if (sign == kInterpreterRan) return rig.interpreter.notices.size() == 1;
  if (sign == kWheelDrawn) return rig.program.wheel.chartScreen;
  if (sign == kQuitting) return rig.program.run.quitting;
  if (sign[0] == '@') {
    const int row = std::stoi(sign.substr(1)), col = std::stoi(sign.substr(sign.find(',') + 1));
    for (const std::string& seen : rig.keyboard.seen)
      if (Rig::RowOf(seen, row).substr(col - 1, 1) == "\xC9") return true;
    return false;
  }
  return test::SeenIndex(rig, sign) >= 0;
}

// Whether the sign of a text is on the screen already.
bool ShownBefore(const Rig& rig, const std::string& sign) {
  if (sign[0] == '(') return false;
  if (sign[0] == '@') {
    const int row = std::stoi(sign.substr(1)), col = std::stoi(sign.substr(sign.find(',') + 1));
    return rig.screen.Row(row).substr(col - 1, 1) == "\xC9";
  }
  return rig.screen.Dump().find(sign) != std::string::npos;
}

TEST(CommandTable, EveryItemIsReachedByTheKeysAndRunsItsHandler) {
  std::set<int> reached;
  for (int i = 0; i < kCommandCount; ++i) {
    const Command& row = kCommands[i];
    SCOPED_TRACE(row.text);
    Desk d;
    Program& p = d.rig.program;
    // From the Files menu's first item: Right to the item's menu, Down to the item.
    std::string walk;
    for (int m = 1; m < row.menu; ++m) walk += "{Right}";
    int item = 1;
    for (int r = 0; r < i; ++r)
      if (kCommands[r].menu == row.menu) ++item;
    for (int k = 1; k < item; ++k) walk += "{Down}";
    for (Key k : ParseKeyScript(walk)) ASSERT_EQ(MenuKey(p, k), 0) << walk;
    // The highlighted item is the row's, and its description is on the status line.
    RefreshStatusLine(p);
    EXPECT_EQ(d.rig.screen.Row(item + 2).substr(kMenuBar[row.menu].column - 1,
                                                std::string(row.text).size()),
              row.text);
    EXPECT_EQ(d.rig.screen.At(item + 2, kMenuBar[row.menu].column).attr, HighlightAttr(p));
    EXPECT_EQ(TrimRight(d.rig.screen.Row(25).substr(12, 39)), TrimRight(row.description));

    const int number = MenuKey(p, Key::Char(keys::kEnter));
    const Case* c = CaseOf(number);
    ASSERT_NE(c, nullptr) << "no case for number " << number;
    EXPECT_EQ(std::string(row.text).rfind(c->item, 0), 0u) << number;
    EXPECT_TRUE(reached.insert(number).second) << number << " reached twice";

    EXPECT_FALSE(ShownBefore(d.rig, c->sign)) << number << ": " << c->sign;
    d.rig.keyboard.seen.clear();
    d.rig.keyboard.Add(c->keys);
    try {
      RunCommand(p, number);
    } catch (const ScriptEnded&) {
      ADD_FAILURE() << number << " read more keys than " << c->keys;
    }
    EXPECT_TRUE(SignShown(d.rig, c->sign)) << number << ": " << c->sign;
    if (c->also) {
      EXPECT_TRUE(c->also(p)) << number;
    }
    EXPECT_EQ(d.rig.keyboard.Remaining(), 0u) << number;
  }
  EXPECT_EQ(reached.size(), std::size(kCases));
}

TEST(CommandTable, EveryRowHasExactlyOneHandler) {
  for (int i = 0; i < kCommandCount; ++i)
    EXPECT_NE(kCommands[i].run == nullptr, kCommands[i].decide == nullptr) << kCommands[i].text;
}

TEST(CommandTable, TheFunctionKeysReachTheirCommands) {
  struct QuickKey {
    uint8_t scan;
    int menu;  // the open menu when the key is pressed
    const char* keys;
    const char* sign;
  } cases[] = {
      {keys::kF2, 4, "{Esc}", "*.DAT"},
      {keys::kF9, 6, "{Esc}", kWheelDrawn},
      {keys::kF10, 2, "{Esc}", kWheelDrawn},
      {keys::kF1, 3, "{Esc}", "Zodiora On-line Help"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sign);
    Desk d;
    Program& p = d.rig.program;
    OpenMenu(p, c.menu);
    EXPECT_FALSE(ShownBefore(d.rig, c.sign));
    d.rig.keyboard.seen.clear();
    d.rig.keyboard.Add(c.keys);
    const int number = MenuKey(p, Key::Scan(c.scan));
    if (number > 0) RunCommand(p, number);
    EXPECT_TRUE(SignShown(d.rig, c.sign));
    EXPECT_EQ(d.rig.keyboard.Remaining(), 0u);
    if (c.scan == keys::kF9) {
      EXPECT_EQ(p.chart.state.zodiac, Zodiac::kSidereal);
    }
    if (c.scan == keys::kF10) {
      EXPECT_EQ(p.chart.state.zodiac, Zodiac::kTropical);
    }
  }
}

}  // namespace
}  // namespace zd
