// The system's reasons for a failed call (errno values), in Italian, for the
// messages on standard error: std::strerror speaks English in the C locale
// the program runs in, and the program's messages are Italian throughout.
#pragma once

#include <string>

namespace platform {

// The reason for `error`, lower case, as it ends a message ("non posso
// scrivere grafico.png: spazio esaurito sul dispositivo"); "errore N" for
// a value without a text of its own.
std::string SystemErrorText(int error);

}  // namespace platform
