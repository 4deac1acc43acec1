/*
 * Walks the arguments once, moving each option's file name into `files` and copying everything
 * else to `rest`, which replaces `arguments` only on success. A refusal leaves `arguments` as it
 * was, though `files` may already hold a name taken earlier.
 */
#include "platform/terminal/graph_file_options.hpp"

#include <cstddef>

namespace platform {

bool TakeGraphFileOptions(std::vector<std::string>& arguments, GraphFileNames& files, std::string& error) {
  const struct {
    const char* option;
    std::string GraphFileNames::*file;
  } options[] = {{"--png", &GraphFileNames::png}, {"--csv", &GraphFileNames::csv}};
  bool given[2] = {false, false};
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // "--" ends the options: it and all that follows are the rest's.
    if (argument == "--") {
      rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
      break;
    }
    bool taken = false;
    for (std::size_t k = 0; k < 2 && !taken; ++k) {
      const std::string option = options[k].option;
      std::string file;
      if (argument == option) {
        if (i + 1 == arguments.size()) {
          error = "l'opzione " + option + " vuole il nome di un file";
          return false;
        }
        // The next argument is the name whatever it looks like: `--png --csv` names a picture file
        // "--csv". Advancing i keeps the name out of `rest`.
        file = arguments[++i];
      } else if (argument.starts_with(option + "=")) {
        file = argument.substr(option.size() + 1);
      } else {
        continue;
      }
      if (file.empty()) {
        error = "l'opzione " + option + " vuole il nome di un file";
        return false;
      }
      // Tracked by flag, so that a name in `files` before the call doesn't count as given.
      if (given[k]) {
        error = "l'opzione " + option + " è data due volte";
        return false;
      }
      given[k] = true;
      files.*options[k].file = file;
      taken = true;
    }
    if (!taken) rest.push_back(argument);
  }
  arguments = rest;
  return true;
}

}  // namespace platform
