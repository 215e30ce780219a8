#include "rux/common/temp_file.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>

#include "platform/os/environment.h"
#include "platform/os/file.h"
#include "platform/os/randomness.h"
#include "platform/os/system_failure.h"
#include "rux/common/file_archive.h"
#include "rux/common/fsutility.h"
#include "rux/common/string_builder.h"

namespace rux::fs {
namespace {

namespace os = quorvane::platform::os;

constexpr const char* kSource = "torvek/src/common/fsutility";
constexpr throw_site kNoFolderForFile{kSource, 380};
constexpr throw_site kNoFileMade{kSource, 400};
constexpr throw_site kNoFolderForDir{kSource, 418};
constexpr throw_site kNoDirMade{kSource, 432};

constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

/// Enough random words for every bit of the engine's state.
constexpr std::size_t kSeedWords =
    std::mt19937_64::state_size * sizeof(std::uint64_t) / sizeof(std::uint32_t);

/// The generator of this process's names. It is seeded from the system's randomness when the process first
/// draws, so that the names of processes started at one moment differ, forked ones included, and cannot be
/// foretold. Throws std::system_error if the system has no randomness to give.
std::mt19937_64& name_engine() {
  static std::mt19937_64 engine;
  static std::optional<int> seeded_in;
  const int process = os::ProcessId();
  if (seeded_in != process) {
    std::array<std::uint8_t, kSeedWords * sizeof(std::uint32_t)> randomness;
    os::FillRandom(randomness);
    const auto words = std::bit_cast<std::array<std::uint32_t, kSeedWords>>(randomness);
    std::seed_seq seed(words.begin(), words.end());
    engine.seed(seed);
    seeded_in = process;
  }
  return engine;
}

std::uint64_t draw_nonzero() {
  std::mt19937_64& engine = name_engine();
  std::uint64_t number = engine();
  while (number == 0) number = engine();
  return number;
}

/// What all candidates in `folder` start with. Throws if there is no such folder.
string path_prefix(std::string_view prefix, std::string_view folder, throw_site site) {
  const file_state found = state(folder).state;
  if (found != state_dir) {
    const int reason = found == state_not_found ? errno : ENOTDIR;
    raise<archive::create_failed>(
        site, "failed to locate the temp directory:", os::DescribeFailure(folder, reason));
  }
  return append_tail_slash(string(folder)) + prefix;
}

/// Throws for `candidate`, the last name tried, which failed for the reason in errno.
[[noreturn]] void give_up(std::string_view folder, std::string_view candidate, throw_site site) {
  raise<archive::create_failed>(site, "failed to create temp file in directory:", folder, " ",
                                os::DescribeFailure(candidate));
}

string temp_root() { return to_rux_path(os::TemporaryRoot()); }

}  // namespace

string gen_temp_name(std::string_view prefix) {
  string_builder name;
  name << prefix;
  for (std::uint64_t number = draw_nonzero(); number != 0; number /= kDigits.size()) {
    name << kDigits[number % kDigits.size()];
  }
  return name.str();
}

archive::archive_ptr make_temp_file(std::string_view prefix, std::string_view folder, open_flags flags,
                                    string* path) {
  const string base = path_prefix(prefix, folder, kNoFolderForFile);
  string candidate;
  for (int tries = 0; tries < kTempNameTries; ++tries) {
    candidate = gen_temp_name(base);
    if (path) *path = candidate;
    if (std::optional<os::File> file = os::File::Create(candidate, os::Audience::kOwner)) {
      return archive::make_archive<archive::file_read_write_archive>(candidate, flags, std::move(*file), 0u);
    }
  }
  give_up(folder, candidate, kNoFileMade);
}

string make_temp_dir(std::string_view prefix, std::string_view folder) {
  const string base = path_prefix(prefix, folder, kNoFolderForDir);
  string candidate;
  for (int tries = 0; tries < kTempNameTries; ++tries) {
    candidate = gen_temp_name(base);
    if (os::CreateFolder(candidate, os::Audience::kOwner)) return candidate;
  }
  give_up(folder, candidate, kNoDirMade);
}

archive::archive_ptr temp_file(std::string_view prefix, open_flags flags, string* path) {
  return make_temp_file(prefix, temp_root(), flags, path);
}

string temp_dir(std::string_view prefix) { return make_temp_dir(prefix, temp_root()); }

}  // namespace rux::fs
