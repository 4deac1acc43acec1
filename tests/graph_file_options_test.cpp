// The command-line options that keep the graphs, --png FILE and --csv FILE
// (platform/terminal/graph_file_options.cpp): what they take, what they
// leave for the rest of the command line, and what they refuse.
#include "platform/terminal/graph_file_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(GraphFileOptions, TakesItsOptionsAndLeavesTheRest) {
  const struct {
    Strings arguments;
    bool ok;
    std::string png, csv, error;
    Strings rest;
  } cases[] = {
      {{}, true, "", "", "", {}},
      {{"--png", "g.png"}, true, "g.png", "", "", {}},
      {{"--csv=d.csv", "--png=g.png"}, true, "g.png", "d.csv", "", {}},
      {{"F1", "--png", "--csv", "x"}, true, "--csv", "", "", {"F1", "x"}},  // a file may look like an option
      {{"--expand", "--csv", "d.csv", "2"}, true, "", "d.csv", "", {"--expand", "2"}},
      {{"--png"}, false, "", "", "l'opzione --png vuole il nome di un file", {}},
      {{"--csv="}, false, "", "", "l'opzione --csv vuole il nome di un file", {}},
      {{"--png", "a", "--png=b"}, false, "", "", "l'opzione --png è data due volte", {}},
      {{"--csv", "d", "--", "--png", "x"}, true, "", "d", "", {"--", "--png", "x"}},  // the rest's after "--"
      {{"--pngx", "a"}, true, "", "", "", {"--pngx", "a"}},
  };
  for (const auto& c : cases) {
    Strings arguments = c.arguments;
    platform::GraphFileNames files;
    std::string error;
    ASSERT_EQ(platform::TakeGraphFileOptions(arguments, files, error), c.ok) << c.arguments.size();
    if (!c.ok) {
      EXPECT_EQ(error, c.error);
      continue;
    }
    EXPECT_EQ(files.png, c.png);
    EXPECT_EQ(files.csv, c.csv);
    EXPECT_EQ(arguments, c.rest);
  }
}

}  // namespace
