// What a fuzz check does when it finds a fault. The fuzz targets print the
// message and abort, so that the fuzzer keeps the input; the regression test
// replaces the handler with one that records a test failure.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_checks {

using FailureHandler = void (*)(const std::string& message);

inline void AbortOnFailure(const std::string& message) {
  std::fprintf(stderr, "fuzz check failed: %s\n", message.c_str());
  std::abort();
}

inline FailureHandler& OnFailure() {
  static FailureHandler handler = AbortOnFailure;
  return handler;
}

inline void Check(bool ok, const std::string& message) {
  if (!ok) OnFailure()(message);
}

// The same, with the message made only when the check fails.
template <typename MakeMessage>
inline void CheckThat(bool ok, MakeMessage&& make_message) {
  if (!ok) OnFailure()(make_message());
}

// The input as a printable text for a message: bytes outside 32 … 126 as \xNN.
inline std::string Printable(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (text.size() > 300) return text + "...";
    if (c >= 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  }
  return text;
}

}  // namespace fuzz_checks
