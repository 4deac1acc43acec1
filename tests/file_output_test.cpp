// Writing a whole file the user named (platform/terminal/file_output.cpp):
// created or truncated as named, every failure said as a line for a
// person, and never a wait for a reader.
#include "platform/terminal/file_output.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/file_text.hpp"
#include "tests/support/resource_folder.hpp"

namespace {

using testing_support::FileText;

TEST(FileOutput, TheNamedFileIsCreatedOrTruncatedAndNeverWaitedFor) {
  testing_support::TemporaryFolder out;
  const std::string path = out.path() + "/f.csv";
  out.Write("f.csv", "a much longer text than the new one");
  EXPECT_EQ(platform::WriteWholeFile(path, "new"), "");
  EXPECT_EQ(FileText(path), "new");
  EXPECT_EQ(platform::WriteWholeFile("/dev/full", "x"),
            "non posso scrivere /dev/full: spazio esaurito sul dispositivo");
  EXPECT_EQ(platform::WriteWholeFile(out.path(), "x"), "non posso scrivere " + out.path() + ": \u00e8 una cartella");
  EXPECT_EQ(platform::WriteWholeFile(out.path() + "/no/f.csv", "x"),
            "non posso scrivere " + out.path() + "/no/f.csv: file o cartella inesistente");
  // A FIFO without a reader: a failure at once, not a wait for one.
  const std::string fifo = out.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(platform::WriteWholeFile(fifo, "x"),
            "non posso scrivere " + fifo + ": dispositivo o indirizzo inesistente");
}

}  // namespace
