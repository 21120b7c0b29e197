// The on-line help opened by F1 from the menu bar, on the virtual screen.
#include "shell/help.h"

#include <gtest/gtest.h>

#include "shell/mainscreen.h"
#include "shell/menus.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

constexpr const char* kQuit = "{Home}{Up}{Enter}y";

// Row r (from 1) of a dump from column c (from 1), n characters.
std::string Cut(const std::string& dump, int r, int c, size_t n) {
  return Rig::RowOf(dump, r).substr(c - 1, n);
}
std::string Padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// The help's lower half: rows 16 to 22 for each menu, empty rows as "".
const char* const kLower[8][7] = {
    {},
    {" Use Load and Put to retrieve and to save astrological data files (*.DAT).",
     " Directory lets you change the place files are saved and loaded from",
     " Output ASCII saves tropical, sidereal and aspect information in the form",
     " of a text file with the extension *.DOC. Shell lets you leave ZD",
     " temporarily. Change the Orbs by entering major and minor values. This",
     " option also lets you enter a harmonic, or specify VGA, EGA, HER, or CGA.",
     " Quit lets you leave Zodiora. Make sure you have saved your work."},
    {" The three options on this menu let you enter data to be calculated by ZD.",
     " Data asks you for a name, the time (in UT) and a date. Dates can be",
     " entered from AD 0 onwards. Enter minus values for BC calculations.       ",
     " Batch create prompts for a file name. You then enter birth data ",
     " for a series of charts. To exit from this option, press Return at the",
     " name prompt.                                                       ",
     " Batch Run lets you run these charts -- saved in the default directory. "},
    {" The Western option displays a CGA, VGA, EGA or MDA chart with any transits",
     " progressions which may have been calculated during an ZD session.  ",
     " The Sidereal chart shows the positions of the chart in terms of the     ",
     " Hindu zodiac with any harmonics you may have specified in Orbs. ",
     " The value used for the Hindu horoscope is based on the synetic vernal",
     " point as calculated by the Western school of sidereal astrologers. ",
     " Use quick keys F9 and F10 to quickly show Western or Eastern charts.   "},
    {" Tropical is the normal Western chart calculated by most astrologers.     ",
     " Sidereal is the Eastern data expressed in terms of the synetic point.",
     " Natal Aspects shows aspects using the orbs specified in File Orbs.      ",
     " Harmonic Aspects shows aspects of the navamsha (default) or customised.",
     " Houses shows different house systems (6 supported at present) with the",
     " positions expressed in terms of the first 6 houses.                ",
     " Press Y to print these chart details, or N to display them on the screen."},
    {" Solar calculates the Sidereal Solar Return (SSR) using the SVP.          ",
     " Progression calculates Day for a Year Progressions.                ",
     " Transits lets you enter another birth date to compare it with the radix.", "",
     " Western produces an interpretative text file of natal positions.",
     " Predict calculates a year in advance based on the SSR (see above). ", ""},
    {" These options let you discover Universal Time for different countries and",
     " time zones. Many countries use daylight saving or summer time which",
     " differs from universal time, expressed in terms of the 24 hour clock.   ",
     " Horoscopes and charts in Zodiora must be based on birth data",
     " expressed in terms of the 24 hour clock and Universal Time. The best ",
     " guide to places not held in the on line gazeteer is 'Time Changes' ",
     " published by the American Federation of Astrologer.                    "},
    {" Utilities lets you perform operations on *.DAT/*.BCH files.",
     " Colours lets you change the default foreground and background colours.",
     " Preferences chooses whether birth times are typed in UT (the default) or",
     " in the local clock time of the town, and the ephemeris and wheel style.", "", "", ""},
};

// What the upper half shows from column 2 to 78, frame and dividers included.
void ExpectUpperHalf(const std::string& seen) {
  const std::string bar = "\xBA";
  EXPECT_EQ(Cut(seen, 2, 2, 77), "\xC9" + std::string(75, '\xCD') + "\xBB");
  EXPECT_EQ(Cut(seen, 3, 2, 77),
            bar +
                Padded(" 108                  Zodiora On-line Help                      108", 75) +
                bar);
  EXPECT_EQ(Cut(seen, 4, 2, 77),
            "\xCC" + std::string(49, '\xCD') + "\xCB" + std::string(25, '\xCD') + "\xB9");
  const char* signs[4][2] = {
      {" AR Aries  TA Taurus     GE Gemini   CA Cancer   ", " C Cardinal  !  Partile"},
      {" LE Leo    VI Virgo      LI Libra    SC Scorpio  ", " M Mutable   SQ Square"},
      {" SA Sagitt CP Capricorn  AQ Aquarius PI Pisces   ", " F Fixed     TR Trine"},
      {" F  Fire   E  Earth      A  Air      W  Water    ", " SVP Synetic Vernal Point"},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Cut(seen, 5 + i, 2, 77), bar + signs[i][0] + bar + Padded(signs[i][1], 25) + bar);
    EXPECT_EQ(Cut(seen, 5 + i, 52, 1), bar);  // under the T of row 4, above that of row 9
  }
  EXPECT_EQ(Cut(seen, 9, 2, 77),
            "\xCC" + std::string(49, '\xCD') + "\xCA" + std::string(25, '\xCD') + "\xB9");
  EXPECT_EQ(Cut(seen, 10, 3, 75),
            Padded(" Quick Keys:  F1 Help  F9 Sidereal Chart  F10 Tropical Chart  Esc Clear ", 75));
  EXPECT_EQ(Cut(seen, 11, 3, 75),
            Padded(" Zodiora will calculate any chart after 1000 AD to a high degree of", 75));
  EXPECT_EQ(Cut(seen, 12, 3, 75),
            " accuracy except in the case of Pluto, which is accurate only to plus/minus");
  EXPECT_EQ(Cut(seen, 13, 3, 75), Padded(" 90 years from the present.", 75));
  EXPECT_EQ(Cut(seen, 14, 2, 77), bar + std::string(75, ' ') + bar);
  EXPECT_EQ(Cut(seen, 15, 2, 77), "\xCC" + std::string(75, '\xCD') + "\xB9");
  EXPECT_EQ(Cut(seen, 23, 2, 77), "\xC8" + std::string(75, '\xCD') + "\xBC");
}

TEST(Help, EachMenusLowerHalfAndOtherKeysLeaveItShown) {
  const char* alts[8] = {"", "F", "D", "H", "C", "P", "T", "O"};
  for (int menu = 1; menu <= 7; ++menu) {
    Rig rig;
    // Enter, F1, a letter and an arrow are read and ignored; Esc closes the help.
    std::string keys = std::string("{Alt-") + alts[menu] + "}{F1}{Enter}{F1}x{Down}{Esc}";
    ASSERT_EQ(test::RunKeys(rig, keys + kQuit), 0);
    const std::string& menuShown = rig.SeenAt(1);  // when F1 was read
    for (int i = 2; i <= 6; ++i) {
      const std::string& seen = rig.SeenAt(i);
      ExpectUpperHalf(seen);
      for (int row = 16; row <= 22; ++row)
        EXPECT_EQ(Cut(seen, row, 2, 77), "\xBA" + Padded(kLower[menu][row - 16], 75) + "\xBA")
            << "menu " << menu << " row " << row;
      EXPECT_EQ(Cut(seen, 24, 2, 79), std::string(79, ' '));  // no shadow
    }
    // Esc closed it and everything under it came back: the same menu, the same item.
    EXPECT_EQ(rig.SeenAt(7), menuShown) << "menu " << menu;
  }
}

TEST(Help, TheAttributesAndTheWindowStack) {
  Rig rig;
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  std::string before = rig.screen.Dump(true);
  int open = rig.windows.OpenCount();
  rig.keyboard.Add("{Enter}");
  EXPECT_THROW(MenuKey(rig.program, Key::Scan(keys::kF1)), ScriptEnded);
  EXPECT_EQ(rig.windows.OpenCount(), open + 1);
  for (int row = 2; row <= 23; ++row)
    for (int col = 2; col <= 78; ++col) EXPECT_EQ(rig.screen.At(row, col).attr, 113);
  rig.keyboard.Add("{Esc}");
  ShowHelp(rig.program);  // a second help over the first, closed by Esc
  EXPECT_EQ(rig.windows.OpenCount(), open + 1);
  rig.windows.Close();
  EXPECT_EQ(rig.screen.Dump(true), before);
}

TEST(Help, NothingWhileTheChartScreenIsShown) {
  Rig rig;
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  std::string before = rig.screen.Dump(true);
  rig.program.wheel.chartScreen = true;
  rig.keyboard.Add("{Esc}");
  EXPECT_EQ(MenuKey(rig.program, Key::Scan(keys::kF1)), 0);
  EXPECT_EQ(rig.screen.Dump(true), before);
  EXPECT_EQ(rig.keyboard.Remaining(), 1u);  // no key was read
  // Redrawing the main screen clears the mark; then F1 shows the help.
  RedrawMainScreen(rig.program);
  EXPECT_FALSE(rig.program.wheel.chartScreen);
  ShowHelp(rig.program);
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
}

TEST(Help, FOneWhileAWheelIsShownDoesNothingThenHelpsAgain) {
  Rig rig;
  rig.dir.WriteFile(
      "ANNA.DAT",
      "340.6,215.3,320.1,296.4,286,93.2,293.6,278.4,283.9,227.2,232.5,150.8,5.5,2447952.52,"
      "1.5,2,-100.5,\"Anna Smith  \",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\","
      "\"LONDON         \"\r\n");
  // Load the chart, show the wheel, F1 and Esc there; then F1 at the menu bar again.
  const std::string load = "{F2}{Enter}";
  ASSERT_EQ(test::RunKeys(rig, load + "{F10}{F1}{Esc}{F1}x{Esc}" + kQuit), 0);
  const size_t wheelKeys = ParseKeyScript(load + "{F10}").size();  // first key at the wheel
  EXPECT_NE(rig.SeenAt(wheelKeys).find("Anna Smith"), std::string::npos);
  // Neither F1 nor Esc at the wheel opened the help; the first help is the one asked for
  // at the menu bar after the wheel closed.
  EXPECT_EQ(test::SeenIndex(rig, "Zodiora On-line Help"), static_cast<int>(wheelKeys) + 3);
  EXPECT_EQ(rig.SeenAt(wheelKeys + 1), rig.SeenAt(wheelKeys));
  EXPECT_FALSE(rig.program.wheel.chartScreen);
}

}  // namespace
}  // namespace zd
