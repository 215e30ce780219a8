#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// A fresh folder that goes, with everything in it, when the object does.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  /// Absolute, without a trailing '/'.
  const std::string& path() const { return path_; }

  /// The absolute path of `name` inside the folder; nothing is created.
  std::string operator/(std::string_view name) const;

  /// Writes the file `name`, making the folders on the way, and answers its absolute path.
  std::string Write(std::string_view name, std::string_view content) const;

 private:
  std::string path_;
};

/// The whole file. Throws if it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

/// Replaces the file, making the folders on the way.
void WriteFile(const std::filesystem::path& path, std::string_view content);

/// The names in a folder, sorted.
std::vector<std::string> FolderListing(const std::filesystem::path& folder);

/// The absolute path of a file kept with the tests, given relative to tests/.
std::string TestFile(std::string_view name);

}  // namespace test
