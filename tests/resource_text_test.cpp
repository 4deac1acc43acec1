// Reading a resource file (platform/raster/resource_text.cpp): only a
// regular file, or a link to one, is read, never past its size limit, and
// nothing that stands in its place (a folder, a FIFO, a device) can make
// the read wait; a file that cannot be read comes with the system's reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/raster/driver.hpp"
#include "platform/raster/resource_text.hpp"
#include "tests/support/resource_files.hpp"
#include "tests/support/resource_folder.hpp"

namespace {

using testing_support::Place;
using testing_support::ShippedDriver;
using testing_support::Stand;

using Folder = testing_support::TemporaryFolder;

TEST(ResourceFiles, OnlyARegularFileIsReadAndNothingBlocks) {
  using platform::ResourceProblem;
  // `error`: the system's reason handed back, only for a file that cannot
  // be read.
  const struct {
    Stand stand;
    ResourceProblem problem;
    int error;
  } cases[] = {
      {Stand::File, ResourceProblem::None, 0},
      {Stand::Link, ResourceProblem::None, 0},  // a link to a regular file is one
      {Stand::Nothing, ResourceProblem::Missing, 0},
      {Stand::Directory, ResourceProblem::NotARegularFile, 0},
      {Stand::Fifo, ResourceProblem::NotARegularFile, 0},  // opening it would wait for a writer
      {Stand::CharDevice, ResourceProblem::NotARegularFile, 0},
      {Stand::TooLong, ResourceProblem::TooLong, 0},
      {Stand::Loop, ResourceProblem::Unreadable, ELOOP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stand));
    Folder folder;
    Place(folder, platform::DriverFileName, c.stand, ShippedDriver());
    std::string contents = "left over";
    int error = -1;
    EXPECT_EQ(platform::ReadResource(folder.path(), platform::DriverFileName, platform::DriverMaxBytes, contents,
                                     &error),
              c.problem);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(contents, c.problem == ResourceProblem::None ? ShippedDriver() : "");
  }
  std::string contents;
  EXPECT_EQ(platform::ReadResource("/no/such/folder", platform::DriverFileName, 100, contents),
            ResourceProblem::Missing);
}

}  // namespace
