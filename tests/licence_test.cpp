// The project's licence, AGPL-3.0-or-later: the LICENSE file holds the GNU Affero General
// Public License version 3, and the README, the manual page and --version name it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli/help_cli.h"

namespace zd {
namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(ZODIORA_SOURCE_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Licence, TheLicenceIsNamedWhereAUserLooks) {
  const std::string licence = SourceFile("LICENSE");
  EXPECT_EQ(licence.rfind("GNU AFFERO GENERAL PUBLIC LICENSE\nVersion 3, 19 November 2007\n", 0),
            0u);
  // Section 13, which the Affero licence adds to the GPL.
  EXPECT_NE(licence.find("13. Remote Network Interaction; Use with the GNU General Public"),
            std::string::npos);
  EXPECT_NE(licence.find("END OF TERMS AND CONDITIONS"), std::string::npos);
  for (const char* file : {"README.md", "man/zodiora.1"})
    EXPECT_NE(SourceFile(file).find("AGPL-3.0-or-later"), std::string::npos) << file;
  const std::string version = VersionText();
  EXPECT_NE(version.find("\nLicence: AGPL-3.0-or-later\n"), std::string::npos) << version;
  EXPECT_NE(version.find("\nPrecise ephemeris: Swiss Ephemeris 2."), std::string::npos) << version;
}

}  // namespace
}  // namespace zd
