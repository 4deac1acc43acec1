// The display driver loader on any file contents: no crash, no read out of
// bounds, a malformed file leaves the driver as it was, and a file that
// loads describes the one mode the program shows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/resource_check.hpp"
#include "platform/raster/driver.hpp"

namespace fuzz_checks {

inline bool SameDriver(const platform::DriverInfo& a, const platform::DriverInfo& b) {
  return a.mode == b.mode && a.width == b.width && a.height == b.height && a.colours == b.colours &&
         a.palette == b.palette;
}

// The canonical text of a driver.
inline std::string DriverText(const platform::DriverInfo& driver) {
  std::string text = "antitrasformate-display 1\nmode " + std::to_string(driver.mode) + " " +
                     std::to_string(driver.width) + " " + std::to_string(driver.height) + " " +
                     std::to_string(driver.colours) + "\n";
  for (std::size_t i = 0; i < driver.palette.size(); ++i) {
    const auto& c = driver.palette[i];
    text += "colour " + std::to_string(i) + " " + std::to_string(c.r) + " " + std::to_string(c.g) + " " +
            std::to_string(c.b) + "\n";
  }
  return text + "end\n";
}

inline void CheckDriver(const std::uint8_t* data, std::size_t size) {
  // The file as it comes, kept in its own buffer so that a read past its end
  // is seen by the address checker.
  const std::string contents(reinterpret_cast<const char*>(data), size);
  const auto shown = [&contents] { return "\"" + Printable(contents) + "\""; };
  platform::DriverInfo sentinel;
  sentinel.mode = -7;
  sentinel.width = 1;
  sentinel.height = 2;
  sentinel.colours = 3;
  for (auto& c : sentinel.palette) c = platform::Rgb{1, 2, 3};
  platform::DriverInfo driver = sentinel;
  const bool loaded = platform::LoadDriver(contents, driver);
  if (!loaded) {
    CheckThat(SameDriver(driver, sentinel),
              [&] { return "a driver that did not load changed the driver: " + shown(); });
    return;
  }
  CheckThat(size <= platform::DriverMaxBytes, [&] { return "a driver longer than the limit loaded: " + shown(); });
  CheckThat(OnlyResourceText(contents), [&] { return "a driver with bytes other than text loaded: " + shown(); });
  CheckThat(driver.width == platform::FrameWidth && driver.height == platform::FrameHeight && driver.colours == 16,
            [&] { return "a driver for another mode loaded: " + shown(); });
  // What loaded reads back the same from its canonical text.
  platform::DriverInfo again = sentinel;
  CheckThat(platform::LoadDriver(DriverText(driver), again) && SameDriver(again, driver),
            [&] { return "the canonical text of a loaded driver does not load the same: " + shown(); });
}

}  // namespace fuzz_checks
