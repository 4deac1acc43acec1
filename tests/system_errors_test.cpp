// The system's reasons in Italian (platform/text/system_errors.cpp): the
// values a file, a terminal or a pipe gives have their own text, every one
// different and none of them the C library's English; any other value is
// named by its number.
#include "platform/text/system_errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

namespace {

TEST(SystemErrors, TheCommonValuesHaveTheirOwnItalianText) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {ENOENT, "file o cartella inesistente"},
      {EACCES, "permesso negato"},
      {ENOSPC, "spazio esaurito sul dispositivo"},
      {EISDIR, "\u00e8 una cartella"},
      {ENOTDIR, "non \u00e8 una cartella"},
      {EROFS, "file system in sola lettura"},
      {EDQUOT, "quota del disco superata"},
      {EIO, "errore di ingresso/uscita"},
      {EPIPE, "pipe interrotta"},
      {EBADF, "descrittore di file non valido"},
      {ENXIO, "dispositivo o indirizzo inesistente"},
      {ENOTTY, "non \u00e8 un terminale"},
      {EFBIG, "file troppo grande"},
      {ELOOP, "troppi livelli di collegamenti simbolici"},
      {ENAMETOOLONG, "nome di file troppo lungo"},
      {EMFILE, "troppi file aperti"},
      {ENFILE, "troppi file aperti nel sistema"},
      {ENOMEM, "memoria esaurita"},
      {EINVAL, "argomento non valido"},
      {EPERM, "operazione non permessa"},
  };
  std::set<std::string> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string text = platform::SystemErrorText(c.error);
    EXPECT_EQ(text, c.text);
    EXPECT_NE(text, std::strerror(c.error));
    EXPECT_TRUE(seen.insert(text).second) << "said of two values";
  }
}

TEST(SystemErrors, AnyOtherValueIsNamedByItsNumber) {
  // EDOM belongs to arithmetic, never to a file; 0 and a negative value
  // are no error at all, and are said as they are.
  for (const int error : {EDOM, 0, -3, 100000}) {
    EXPECT_EQ(platform::SystemErrorText(error), "errore " + std::to_string(error));
  }
}

}  // namespace
