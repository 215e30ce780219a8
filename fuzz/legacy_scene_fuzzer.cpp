// A legacy scene: deserialized, opened as a library, which converts it, and written as a scene again.

#include <optional>

#include "harness.h"
#include "host_work.h"
#include "samples.h"

namespace fuzz {
namespace {

using namespace test;

constexpr char kFile[] = "library.zip";

/// What the library holds once it is converted; nothing if it does not open or stays as it was.
std::optional<Contents> Convert(Host& host, const std::string& package) {
  const auto system_library = CreateSystemLibrary(host);
  Deserialize(host, package);

  const std::string path = host.folder_.Write(kFile, package);
  const auto library = Hold(host.manager().OpenAssetLibrary(Utf8(path)));
  if (!library) return std::nullopt;
  Browse(host, *library);
  Attempt([&] { SendThroughStream(host, *Instantiate(library, kKeptPreset), /*legacy_layout=*/true); });
  return ReadFile(path) != package ? std::optional(ReadContents(*library)) : std::nullopt;
}

}  // namespace

void Run(Host& host, const std::string& input) {
  ASSERT_TRUE(LoadSchemas(SampleSchemas()));
  if (const auto contents = Convert(host, LegacyPackage(input))) ExpectStored(host, kFile, *contents);
}

void Mutate(std::string& input, Random& random) { MutateXml(input, random); }

}  // namespace fuzz
