// Reading a resource file (platform/raster/resource_text.cpp): only a
// regular file, or a link to one, is read, never past its size limit, and
// nothing that stands in its place (a folder, a FIFO, a device) can make
// the read wait.
#include <gtest/gtest.h>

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
  const std::pair<Stand, ResourceProblem> cases[] = {
      {Stand::File, ResourceProblem::None},
      {Stand::Link, ResourceProblem::None},  // a link to a regular file is one
      {Stand::Nothing, ResourceProblem::Missing},
      {Stand::Directory, ResourceProblem::NotARegularFile},
      {Stand::Fifo, ResourceProblem::NotARegularFile},  // opening it would wait for a writer
      {Stand::CharDevice, ResourceProblem::NotARegularFile},
      {Stand::TooLong, ResourceProblem::TooLong},
  };
  for (const auto& [stand, problem] : cases) {
    SCOPED_TRACE(static_cast<int>(stand));
    Folder folder;
    Place(folder, platform::DriverFileName, stand, ShippedDriver());
    std::string contents = "left over";
    EXPECT_EQ(platform::ReadResource(folder.path(), platform::DriverFileName, platform::DriverMaxBytes, contents),
              problem);
    EXPECT_EQ(contents, problem == ResourceProblem::None ? ShippedDriver() : "");
  }
  std::string contents;
  EXPECT_EQ(platform::ReadResource("/no/such/folder", platform::DriverFileName, 100, contents),
            ResourceProblem::Missing);
}

}  // namespace
