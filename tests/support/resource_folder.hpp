// Folders for the resource files: running a block in the folder that holds
// the display driver and the font (which the graphics layer reads from the
// current directory), or in any other folder; and a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// A fresh temporary folder, removed again at the end of the test.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "anti-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }
  void Write(const std::string& name, const std::string& contents) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << contents;
  }

 private:
  std::string path_;
};

// The current directory is `folder` (by default the program's resource
// folder) while the object lives.
class InResourceFolder {
 public:
  explicit InResourceFolder(const char* folder = ANTI_RESOURCE_DIR) {
    if (getcwd(previous_, sizeof previous_) == nullptr) previous_[0] = '\0';
    EXPECT_EQ(chdir(folder), 0);
  }
  ~InResourceFolder() {
    if (previous_[0] != '\0') {
      EXPECT_EQ(chdir(previous_), 0);
    }
  }
  InResourceFolder(const InResourceFolder&) = delete;
  InResourceFolder& operator=(const InResourceFolder&) = delete;

 private:
  char previous_[PATH_MAX];
};

}  // namespace testing_support
