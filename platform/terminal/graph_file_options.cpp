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
    bool taken = false;
    for (std::size_t k = 0; k < 2 && !taken; ++k) {
      const std::string option = options[k].option;
      std::string file;
      if (argument == option) {
        if (i + 1 == arguments.size()) {
          error = option + " needs a file name";
          return false;
        }
        file = arguments[++i];
      } else if (argument.starts_with(option + "=")) {
        file = argument.substr(option.size() + 1);
      } else {
        continue;
      }
      if (file.empty()) {
        error = option + " needs a file name";
        return false;
      }
      if (given[k]) {
        error = option + " given twice";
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
