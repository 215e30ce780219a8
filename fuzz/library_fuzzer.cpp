// A valid zip of any parts as a library file: read in full, edited, saved and opened again.

#include <optional>

#include "harness.h"
#include "host_work.h"
#include "samples.h"

namespace fuzz {
namespace {

using namespace test;

constexpr char kFile[] = "library.zip";
constexpr char kAddedPreset[] = "Added";

/// These edits reach presets by their shown names, so they are not saved.
void EditSharedAssets(IAssetLibrary& library) {
  const auto type = Utf8("Appearance");
  Attempt([&] { library.RebuildSharedPresets(Instantiate(&library, kRemovedPreset).get()); });
  Attempt([&] { library.AddSharedAspects(Instantiate(&library, kKeptPreset).get()); });
  Attempt([&] { library.RenameSharedAsset(Utf8("Oak"), Utf8("Elm"), type); });
  Attempt([&] { library.DeleteSharedAsset(Utf8("Elm"), type); });
}

/// Nothing if the file does not open.
std::optional<Contents> ReadFile(Host& host) {
  const auto library = Hold(host.manager().OpenAssetLibrary(Utf8(host.Path(kFile))));
  if (!library) return std::nullopt;
  Browse(host, *library);
  Contents contents = ReadContents(*library);
  EditSharedAssets(*library);
  return contents;
}

void Edit(Host& host, IAssetLibrary& library) {
  Attempt([&] {
    const auto instance = Instantiate(&library, kKeptPreset);
    instance->SetThumbnail(Utf8("thumbnail"), Utf8(host.folder_.Write("new.png", "new")));
    AddPreset(&library, kAddedPreset, instance);
  });
  Attempt(
      [&] { library.CreatePreset(Instantiate(&library, kKeptPreset).get(), Utf8(kReplacedPreset), 2, 3); });
  Attempt([&] {
    IAssetDefinition* preset = Preset(&library, kRemovedPreset).release();
    if (!library.RemovePreset(preset)) preset->Release();
  });
}

/// What the library holds after the save; nothing if it was refused.
std::optional<Contents> EditAndSave(Host& host) {
  const auto library = Hold(host.manager().OpenAssetLibraryWorkingCopyForWriting(Utf8(host.Path(kFile))));
  if (!library) return std::nullopt;
  Edit(host, *library);
  bool saved = false;
  Attempt([&] { saved = host.Save(library); });
  return saved ? std::optional(ReadContents(*library)) : std::nullopt;
}

/// Also true of their textures, which are named for them, and of connections to them.
bool ConcernsEditedPreset(const Contents::value_type& entry) {
  const auto mentions = [&](const char* name) { return entry.first.find(name) != std::string::npos; };
  return mentions(kAddedPreset) || mentions(kReplacedPreset) || mentions(kRemovedPreset);
}

}  // namespace

void Run(Host& host, const std::string& input) {
  host.folder_.Write(kFile, input);
  std::optional<Contents> expected = ReadFile(host);
  if (!expected) return;

  host.RestartManager();
  if (std::optional<Contents> saved = EditAndSave(host)) {
    std::erase_if(*expected, ConcernsEditedPreset);
    expected->merge(*saved);
  }
  ExpectStored(host, kFile, *expected);
}

void Mutate(std::string& input, Random& random) { MutateParts(input, random); }

}  // namespace fuzz
