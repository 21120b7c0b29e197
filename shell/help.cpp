#include "shell/help.h"

#include <string>

#include "core/prompts.h"

namespace zd {

namespace {

// Code page 437 box characters of the double frame.
constexpr char kLeftT = static_cast<char>(204);
constexpr char kLine = static_cast<char>(205);
constexpr char kDownT = static_cast<char>(203);
constexpr char kUpT = static_cast<char>(202);
constexpr char kRightT = static_cast<char>(185);
constexpr char kBar = static_cast<char>(186);

// A divider of 77 characters written at column 2 over the frame, so that it joins it; a
// T at column 52 when `middle` is given.
std::string Divider(char middle) {
  std::string d(1, kLeftT);
  if (middle) {
    d += std::string(49, kLine) + middle + std::string(25, kLine);
  } else {
    d += std::string(75, kLine);
  }
  return d + kRightT;
}

// Rows 5 to 8: the sign part, the double bar at column 52, the legend part.
constexpr const char* kSigns[4][2] = {
    {" AR Aries  TA Taurus     GE Gemini   CA Cancer   ", " C Cardinal  !  Partile"},
    {" LE Leo    VI Virgo      LI Libra    SC Scorpio  ", " M Mutable   SQ Square"},
    {" SA Sagitt CP Capricorn  AQ Aquarius PI Pisces   ", " F Fixed     TR Trine"},
    {" F  Fire   E  Earth      A  Air      W  Water    ", " SVP Synetic Vernal Point"},
};

// The lower half, rows 16 to 22, for menus 1 to 7; a null row stays empty.
constexpr const char* kLowerHalf[8][7] = {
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
     " Transits lets you enter another birth date to compare it with the radix.", nullptr,
     " Western produces an interpretative text file of natal positions.",
     " Predict calculates a year in advance based on the SSR (see above). ", nullptr},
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
     " in the local clock time of the town, and the ephemeris and wheel style.", nullptr,
     nullptr, nullptr},
};

}  // namespace

void ShowHelp(Program& p) {
  if (p.wheel.chartScreen) return;
  const uint8_t attr = HighlightAttr(p);
  p.windows.Open(2, 1, 22, 77, attr, 2, 0, 0);
  p.screen.Write(3, 3, " 108                  Zodiora On-line Help                      108", attr);
  p.screen.Write(4, 2, Divider(kDownT), attr);
  for (int i = 0; i < 4; ++i)
    p.screen.Write(5 + i, 3, std::string(kSigns[i][0]) + kBar + kSigns[i][1], attr);
  p.screen.Write(9, 2, Divider(kUpT), attr);
  p.screen.Write(10, 3, " Quick Keys:  F1 Help  F9 Sidereal Chart  F10 Tropical Chart  Esc Clear ",
                 attr);
  p.screen.Write(11, 3, " Zodiora will calculate any chart after 1000 AD to a high degree of",
                 attr);
  p.screen.Write(
      12, 3, " accuracy except in the case of Pluto, which is accurate only to plus/minus", attr);
  p.screen.Write(13, 3, " 90 years from the present.", attr);
  p.screen.Write(15, 2, Divider(0), attr);
  if (p.menu.index >= 1 && p.menu.index <= 7)
    for (int row = 16; row <= 22; ++row)
      if (const char* text = kLowerHalf[p.menu.index][row - 16]) p.screen.Write(row, 3, text, attr);
  WaitForEsc(p);
}

}  // namespace zd
