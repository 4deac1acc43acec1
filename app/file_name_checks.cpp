#include "app/file_name_checks.hpp"

#include <filesystem>
#include <system_error>

#include "app/command_line.hpp"
#include "plot/kept_graphs.hpp"

namespace {

namespace fs = std::filesystem;

// Where writing `name` puts the file: the absolute path, lexically normal,
// with the symbolic links of what exists followed, and then a link that
// leads to nothing yet (writing it makes its target), as many as the
// system itself follows.
fs::path WrittenAt(const fs::path& name) {
  std::error_code error;
  fs::path at = fs::absolute(name, error);
  if (error) return name.lexically_normal();
  for (int links = 0; links < 40; ++links) {
    const fs::path resolved = fs::weakly_canonical(at, error);
    if (error) return at.lexically_normal();
    if (!fs::is_symlink(fs::symlink_status(resolved, error))) return resolved;
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) return resolved;
    at = resolved.parent_path() / target;  // an absolute target stands for itself
  }
  return at.lexically_normal();
}

// Whether two names are one file or folder: the same device and inode when
// both exist, else the same place to write.
bool Same(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error)) return true;
  return WrittenAt(a) == WrittenAt(b);
}

// The folder where a name's numbered files go: its own, as written.
fs::path FolderOf(const std::string& name) {
  std::error_code error;
  return WrittenAt(fs::absolute(name, error).parent_path());
}

// The graphs of a and b (one of each) that would be written to one file.
SharedGraphFile GraphsSharingAFile(const std::string& a, const std::string& b) {
  if (Same(a, b)) return {1, 1};
  const fs::path folder_a = FolderOf(a);
  const fs::path folder_b = FolderOf(b);
  const std::string leaf_a = fs::path(a).filename().string();
  const std::string leaf_b = fs::path(b).filename().string();
  if (Same(folder_a, folder_b)) {
    if (const SharedGraphFile shared = NumberingsMeet(leaf_a, leaf_b); shared.a > 0) return shared;
  }
  // A first file that a symbolic link sends elsewhere may be a later graph
  // of the other; the later files of each are its own names.
  const fs::path at_a = WrittenAt(a);
  if (Same(at_a.parent_path(), folder_b)) {
    if (const int m = GraphNumberOfFile(at_a.filename().string(), leaf_b)) return {1, m};
  }
  const fs::path at_b = WrittenAt(b);
  if (Same(at_b.parent_path(), folder_a)) {
    if (const int n = GraphNumberOfFile(at_b.filename().string(), leaf_a)) return {n, 1};
  }
  return {};
}

}  // namespace

std::string KeptFilesRefusal(const std::string& png, const std::string& csv) {
  const struct {
    const char* option;
    const std::string& name;
  } kept[] = {{"--png", png}, {"--csv", csv}};
  for (const auto& [option, name] : kept) {
    std::error_code error;
    if (!name.empty() && fs::is_directory(name, error)) return FolderRefusal(option, name);
  }
  if (png.empty() || csv.empty()) return "";
  const SharedGraphFile shared = GraphsSharingAFile(png, csv);
  if (shared.a == 0) return "";
  if (shared.a == 1 && shared.b == 1) {
    return "le opzioni --png e --csv nominano lo stesso file (" + Echoed(png) +
           (png == csv ? "" : " e " + Echoed(csv)) + "): ognuna ne vuole uno suo";
  }
  return "le opzioni --png e --csv nominano file che si sovrappongono (" + Echoed(png) + " e " + Echoed(csv) +
         "): il grafico " + std::to_string(shared.a) + " di --png andrebbe nel file del grafico " +
         std::to_string(shared.b) + " di --csv";
}
