// Runs a block in the folder that holds the display driver and the font,
// which the graphics layer reads from the current directory.
#pragma once

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

namespace testing_support {

class InResourceFolder {
 public:
  InResourceFolder() {
    if (getcwd(previous_, sizeof previous_) == nullptr) previous_[0] = '\0';
    EXPECT_EQ(chdir(ANTI_RESOURCE_DIR), 0);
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
