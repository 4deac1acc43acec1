// The two resource files of the graphics layer as the tests handle them: the
// shipped display driver and stroked font, the driver's 16 colours as a
// person reads them in the file, the driver edited in one place, and what
// may stand where a resource file is looked for besides the file itself.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/raster/driver.hpp"
#include "platform/raster/fonts.hpp"
#include "platform/raster/framebuffer.hpp"
#include "tests/support/file_text.hpp"
#include "tests/support/resource_folder.hpp"

namespace testing_support {

inline std::string ShippedDriver() { return FileText(std::string(ANTI_RESOURCE_DIR) + "/" + platform::DriverFileName); }
inline std::string ShippedFont() { return FileText(std::string(ANTI_RESOURCE_DIR) + "/" + platform::FontFileName); }

// The 16 colours of the display driver file, as a person reads them there.
inline const platform::Palette DriverColours = {{
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},   {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

// The shipped driver with `from` replaced by `to`; with `from` empty, `to`
// appended.
inline std::string DriverEdited(const std::string& from, const std::string& to) {
  std::string text = ShippedDriver();
  if (from.empty()) return text + to;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// What may stand where a resource file is looked for, besides the file.
// (Loop: a link that leads to itself, a file there that cannot be read,
// whoever runs the test, root too.)
enum class Stand { File, Nothing, Directory, Fifo, CharDevice, Link, TooLong, Loop };

// Puts `name` into `folder` as `stand` says; a file (or the file a link
// leads to) holds `contents`, a too long one the driver's limit more.
inline void Place(const TemporaryFolder& folder, const std::string& name, Stand stand, const std::string& contents) {
  namespace fs = std::filesystem;
  const std::string path = folder.path() + "/" + name;
  switch (stand) {
    case Stand::File: folder.Write(name, contents); break;
    case Stand::Nothing: break;
    case Stand::Directory: fs::create_directory(path); break;
    case Stand::Fifo: EXPECT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case Stand::CharDevice: fs::create_symlink("/dev/null", path); break;  // as a link to /dev/tty would
    case Stand::Link:
      folder.Write(name + ".real", contents);
      fs::create_symlink(path + ".real", path);
      break;
    case Stand::TooLong: folder.Write(name, contents + std::string(platform::DriverMaxBytes, '#')); break;
    case Stand::Loop: fs::create_symlink(name, path); break;
  }
}

}  // namespace testing_support
