/*
 * Works out where resource files are looked for and words those places for messages. A folder
 * given by the caller is the only place; otherwise the current directory comes first, then a data
 * folder found relative to the running program. LookedFor walks the list ResourcePlaces makes, so
 * messages name the places in that order.
 */
#include "platform/raster/resource_places.hpp"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#ifndef ANTI_DATA_FROM_PROGRAMS
#define ANTI_DATA_FROM_PROGRAMS "../share/antitrasformate"
#endif

namespace platform {

namespace {

// The running program's own path, from the kernel; empty when unknown.
std::string ProgramPath() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path without an error, so a result that fills the whole buffer counts as
  // unknown.
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
#endif
}

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  if (getcwd(path.data(), path.size()) == nullptr) return ".";
  path.resize(path.find('\0'));
  return path;
}

}  // namespace

std::string InstalledFolderFor(const std::string& programPath) {
  const std::filesystem::path program(programPath);
  if (programPath.empty() || !program.is_absolute()) return {};
  // With the default, /usr/bin/prog gives /usr/bin/../share/antitrasformate, shortened to
  // /usr/share/antitrasformate by text alone, without looking at the disk.
  std::string folder = (program.parent_path() / ANTI_DATA_FROM_PROGRAMS).lexically_normal().string();
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::vector<std::string> ResourcePlaces(const std::string& folder) {
  if (!folder.empty()) return {folder};
  std::vector<std::string> places{""};
  const std::string installed = InstalledFolderFor(ProgramPath());
  if (!installed.empty()) places.push_back(installed);
  return places;
}

std::string PlaceText(const std::string& place, const std::string& name) {
  const std::string folder = place.empty() ? CurrentDirectory() : place;
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string LookedFor(const std::string& folder, const std::string& name) {
  if (!folder.empty()) return {};
  std::string text;
  for (const std::string& place : ResourcePlaces(folder)) {
    text += (text.empty() ? " (cercato in " : ", ") + PlaceText(place, name);
  }
  return text + ")";
}

}  // namespace platform
