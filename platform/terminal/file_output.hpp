// Writing a whole file the user named (the graphs kept with --png and
// --csv): the file is created, or truncated, exactly as named, never
// renamed nor looked for elsewhere. Opening never blocks: a FIFO without a
// reader is a failure, not a wait; a terminal never becomes the program's.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `path`. Empty when all of it was written, else why not,
// as a line for a person ("non posso scrivere grafico.png: spazio esaurito
// sul dispositivo").
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace platform
