// The command-line options that keep the graphs: --png FILE and --csv FILE
// (also written --png=FILE, --csv=FILE). Each may be given once.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct GraphFileNames {
  std::string png;  // "" = no picture kept
  std::string csv;  // "" = no samples kept
};

// Takes the two options and their files out of `arguments` (the program's
// arguments without its name) into `files`, leaving every other argument,
// in order, for the rest of the parse; "--" and what follows it are left
// as they are. False, with `error` saying why (in Italian, as the command
// line's other refusals), for an option without its file, an empty file
// name, or an option given twice.
bool TakeGraphFileOptions(std::vector<std::string>& arguments, GraphFileNames& files, std::string& error);

}  // namespace platform
