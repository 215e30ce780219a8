/*
 * Gives tests temporary folders and whole-file reading and writing, where failures to open or
 * write throw instead of passing unnoticed.
 */
#include "helpers/files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

TempFolder::TempFolder() : path_(std::filesystem::temp_directory_path() / "calyxon-test-XXXXXX") {
  // mkdtemp() overwrites the X's in place, so path_ then holds the real name.
  if (!mkdtemp(path_.data())) throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::operator/(std::string_view name) const { return path_ + '/' + std::string(name); }

std::string TempFolder::Write(std::string_view name, std::string_view content) const {
  WriteFile(*this / name, content);
  return *this / name;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  // An empty file sets failbit on the string stream here, but the result is still the empty
  // string.
  content << file.rdbuf();
  return std::move(content).str();
}

void WriteFile(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  // Flushing before the test brings out errors that buffered output would otherwise meet only in
  // the destructor, silently.
  if (!(file << content).flush()) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TestFile(std::string_view name) { return CALYXON_TESTS_FOLDER "/" + std::string(name); }

}  // namespace test
