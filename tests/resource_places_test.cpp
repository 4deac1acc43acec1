// Where the resource files are looked for: the current directory, then the
// installed folder found from the program's own location.
#include "platform/raster/resource_places.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The unit tests' own installed folder: the build folder holds them as an
// install's bin/ would, so "../share/antitrasformate" from there.
std::string OwnInstalledFolder() {
  return (std::filesystem::canonical(ANTI_BINARY_DIR).parent_path() / "share" / "antitrasformate").string();
}

TEST(ResourcePlaces, TheInstalledFolderIsFoundFromTheProgramsFolder) {
  const struct {
    const char* program;
    const char* folder;
  } cases[] = {
      {"/usr/bin/antitrasformate", "/usr/share/antitrasformate"},
      {"/opt/lab/bin/antitrasformate", "/opt/lab/share/antitrasformate"},
      {"/home/anna/moved/bin/antitrasformate", "/home/anna/moved/share/antitrasformate"},
      {"/usr/./bin//antitrasformate", "/usr/share/antitrasformate"},
      {"/antitrasformate", "/share/antitrasformate"},  // nothing above the root
      {"bin/antitrasformate", ""},                      // relative: no place at all
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::InstalledFolderFor(c.program), c.folder) << c.program;
}

TEST(ResourcePlaces, TheCurrentDirectoryComesFirstThenTheInstalledFolder) {
  EXPECT_EQ(platform::ResourcePlaces(""), (std::vector<std::string>{"", OwnInstalledFolder()}));
  // A folder named by the caller is the only place.
  EXPECT_EQ(platform::ResourcePlaces("/some/folder"), (std::vector<std::string>{"/some/folder"}));
}

TEST(ResourcePlaces, APlaceIsWrittenAsAPath) {
  EXPECT_EQ(platform::PlaceText("/usr/share/antitrasformate", "display.drv"),
            "/usr/share/antitrasformate/display.drv");
  EXPECT_EQ(platform::PlaceText("/", "display.drv"), "/display.drv");
  EXPECT_EQ(platform::PlaceText("", "display.drv"),
            (std::filesystem::current_path() / "display.drv").string());
}

}  // namespace
