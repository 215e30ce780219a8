#include "harness.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>

#include <zlib.h>

#include "confinement.h"

namespace {

/// libFuzzer keeps the input of a run that aborts.
class AbortOnFailure final : public testing::EmptyTestEventListener {
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.failed()) std::abort();
  }
};

const std::string& ScratchFolder() {
  static const test::TempFolder folder;
  return folder.path();
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  testing::UnitTest::GetInstance()->listeners().Append(new AbortOnFailure);
  return setenv("TMPDIR", ScratchFolder().c_str(), /*replace=*/1);
}

// The defaults would make every run touch fresh pages, and spend much of it on recording stacks.
const char* __asan_default_options() { return "quarantine_size_mb=32:malloc_context_size=8"; }

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Confinement confinement(ScratchFolder());
  fuzz::Host host;
  fuzz::Run(host, std::string(data, data + size));
  return 0;
}

std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t capacity,
                                    unsigned seed) {
  std::string input(data, data + size);
  fuzz::Random random(seed);
  fuzz::Mutate(input, random);
  return input.size() <= capacity ? input.copy(reinterpret_cast<char*>(data), capacity) : size;
}

// The sanitizer maps zlib's large tables anew for every entry of a zip, which would take half of a run's
// time.
int deflateInit2_(z_streamp stream, int level, int method, int /*window_bits*/, int /*memory_level*/,
                  int strategy, const char* version, int stream_size) {
  constexpr int kSmallRawWindow = -9;
  constexpr int kLeastMemory = 1;
  static const auto zlibs_own = reinterpret_cast<decltype(&deflateInit2_)>(dlsym(RTLD_NEXT, "deflateInit2_"));
  return zlibs_own(stream, level, method, kSmallRawWindow, kLeastMemory, strategy, version, stream_size);
}

}  // extern "C"
#pragma GCC visibility pop
