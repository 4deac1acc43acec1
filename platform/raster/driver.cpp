/*
 * Turns the text of a driver file into a DriverInfo, and a failure into an Italian message for the
 * user. LoadDriver parses strictly from top to bottom and stops at the first line that does not
 * fit. LoadDriverFile reads the file, passes its text to LoadDriver and then checks the mode;
 * DriverFileProblem takes the same path and keeps only the message.
 */
#include "platform/raster/driver.hpp"

#include "platform/raster/resource_places.hpp"
#include "platform/raster/resource_text.hpp"
#include "platform/text/system_errors.hpp"

namespace platform {

namespace {

bool Is(const Words& words, std::string_view keyword, int count) {
  return words.count == count && words.word[0] == keyword;
}

}  // namespace

bool LoadDriver(std::string_view contents, DriverInfo& driver, DriverFault* fault) {
  ResourceLines lines(contents);
  Words words;
  // Values are gathered here and copied to `driver` after the last check, so a failure at any line
  // leaves the caller's data untouched.
  DriverInfo read;
  // The line read last is wrong; or, when there was none to read, the file
  // ended too early.
  const auto fail = [&](bool got_line) {
    // Next fails both at the end of the text and on a line the reader rejects; Bad tells them
    // apart, and only the former is an early end.
    if (fault != nullptr) *fault = DriverFault{lines.Line(), !got_line && !lines.Bad()};
    return false;
  };
  // The next line, which must be `keyword` and count words in all.
  const auto expect = [&](std::string_view keyword, int count) {
    if (!lines.Next(words)) return fail(false);
    return Is(words, keyword, count) || fail(true);
  };
  if (contents.size() > DriverMaxBytes) return fail(false);

  if (!expect("antitrasformate-display", 2)) return false;
  if (words.word[1] != "1") return fail(true);

  if (!expect("mode", 5)) return false;
  if (!SmallNumber(words.word[1], 999, read.mode) || !SmallNumber(words.word[2], 999, read.width) ||
      !SmallNumber(words.word[3], 999, read.height) || !SmallNumber(words.word[4], 999, read.colours)) {
    return fail(true);
  }
  // The mode number is not judged here; LoadDriverFile compares it with the one wanted.
  if (read.width != FrameWidth || read.height != FrameHeight || read.colours != 16) return fail(true);

  for (int index = 0; index < 16; ++index) {
    int i = 0, r = 0, g = 0, b = 0;
    if (!expect("colour", 5)) return false;
    // The written index must equal the loop's: after colour 3, a line for colour 5 meets index 4
    // and is refused, as a second colour 3 would be.
    if (!SmallNumber(words.word[1], 15, i) || i != index) return fail(true);
    if (!SmallNumber(words.word[2], 255, r) || !SmallNumber(words.word[3], 255, g) ||
        !SmallNumber(words.word[4], 255, b)) {
      return fail(true);
    }
    read.palette[static_cast<std::size_t>(index)] =
        Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
  }

  if (!expect("end", 1)) return false;
  // Without asking Bad, a rejected line after "end" would pass for the end of the text.
  if (lines.Next(words) || lines.Bad()) return fail(true);  // nothing may follow
  driver = read;
  return true;
}

std::string LoadDriverFile(const std::string& folder, int mode, DriverInfo& driver) {
  const std::string name = std::string("il driver grafico ") + DriverFileName + " ";
  std::string contents;
  int error = 0;
  switch (ReadResource(folder, DriverFileName, DriverMaxBytes, contents, &error)) {
    case ResourceProblem::None: break;
    case ResourceProblem::Missing: return name + "manca" + LookedFor(folder, DriverFileName);
    case ResourceProblem::NotARegularFile: return name + "non \u00e8 un file regolare";
    case ResourceProblem::TooLong: return name + "supera i " + std::to_string(DriverMaxBytes) + " byte";
    case ResourceProblem::Unreadable:
      return name + "non si pu\u00f2 leggere" + (error != 0 ? ": " + SystemErrorText(error) : std::string());
  }
  DriverFault fault;
  if (!LoadDriver(contents, driver, &fault)) {
    if (!fault.early_end) return name + "ha un errore alla riga " + std::to_string(fault.line);
    if (fault.line == 0) return name + "\u00e8 vuoto";
    return name + "finisce troppo presto, dopo la riga " + std::to_string(fault.line);
  }
  // `driver` is already filled at this point, so a wrong mode gives a message but leaves the
  // file's values in it.
  if (driver.mode != mode) {
    return name + "offre il modo " + std::to_string(driver.mode) + ", non il modo " + std::to_string(mode);
  }
  return {};
}

std::string DriverFileProblem(const std::string& folder, int mode) {
  DriverInfo driver;
  return LoadDriverFile(folder, mode, driver);
}

}  // namespace platform
