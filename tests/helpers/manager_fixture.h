#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "helpers/asset_values.h"
#include "helpers/files.h"
#include "helpers/held.h"
#include "helpers/process.h"
#include "helpers/schemas.h"
#include "quorvane/platform/assets/calyxon.h"

namespace test {

using quorvane::platform::assets::IAssetDefinition;
using quorvane::platform::assets::IAssetInstance;
using quorvane::platform::assets::IAssetLibrary;
using quorvane::platform::assets::IAssetLibraryManager;
using quorvane::platform::assets::IAssetSchema;

/// `object`, unless it is null: then the test fails with `what`, where it would otherwise crash.
template <class T>
T* Required(T* object, std::string_view what) {
  if (!object) throw std::runtime_error("could not get " + std::string(what));
  return object;
}

/// The identifiers that a new iterator walks. The iterator is released.
inline std::vector<std::string> NamesOf(IAssetDefinition::IIterator* iterator) {
  const auto presets = Hold(Required(iterator, "an iterator"));
  std::vector<std::string> names;
  for (bool more = !presets->IsEmpty(); more; more = presets->Next()) {
    names.push_back(TextOf(presets, &IAssetDefinition::IIterator::GetName));
  }
  return names;
}

/// Here and below, `library` is a pointer, raw or Held.
std::vector<std::string> PresetNames(const auto& library) {
  return NamesOf(library->GetAssetDefinitionIterator());
}

/// Throws if the library cannot give it.
Held<IAssetDefinition> Preset(const auto& library, std::string_view identifier) {
  const auto found = Hold(library->GetAssetDefinitionIteratorById(Utf8(identifier)));
  return Hold(Required(found->GetDefinition(), identifier));
}

/// A new instance of a preset, whose connected assets can be reached. Throws if the library cannot give it.
Held<IAssetInstance> Instantiate(const auto& library, std::string_view identifier) {
  return Hold(Required(library->CreateInstance(Preset(library, identifier).get()), identifier));
}

/// Stores `instance` as a new preset that is not hidden.
bool AddPreset(const auto& library, std::string_view identifier, const auto& instance) {
  return library->CreatePreset(&*instance, Utf8(identifier), false);
}

/// What the library's stream of `resource` delivers. Throws if there is no stream.
std::string ReadResource(const auto& library, std::string_view resource) {
  IAssetLibrary::ResourceStream stream;
  library->GetResourceStream(stream, Utf8(resource));
  Required(stream.get(), resource);
  std::string bytes(stream->seekRead(0, quorvane::platform::core::io::kSeekEnd), '\0');
  stream->seekRead(0, quorvane::platform::core::io::kSeekStart);
  bytes.resize(stream->read(bytes.data(), bytes.size()));
  return bytes;
}

/// The search paths of a path resolver, in their order.
std::vector<std::string> SearchFoldersOf(const auto& resolver) {
  std::vector<std::string> folders;
  for (auto folder = Utf8(); resolver.GetSearchPath(folders.size(), folder);) {
    folders.push_back(folder.toUTF8());
  }
  EXPECT_EQ(resolver.GetSearchPathCount(), folders.size());
  return folders;
}

/// The section of a registry that installs the libraries `paths` for the release `year`.
inline std::string InstalledLibraries(const std::string& year, const std::string& paths) {
  return R"([SOFTWARE\Quorvane\ZELKAssetLibrary\)" + year + "]\nLibraryPaths=" + paths + "\n";
}

/// The section of a registry that installs the texture library at `path`.
inline std::string InstalledTextureLibrary(const std::string& path) {
  return "[SOFTWARE\\Quorvane\\ZELKTextureLibrary\\1]\nLibraryPaths=" + path + "\n";
}

/// A running manager without schemas, on a machine of its own: a private temporary folder, cache folder and
/// registry. When the test ends, the manager must shut down and leave nothing in the temporary folder.
///
/// Files are named relative to `folder_`. An operation that cannot give what it is asked for throws; to test
/// a refusal, ask manager() itself.
class ManagerTest : public testing::Test {
 protected:
  ManagerTest() { StartManager(); }
  ~ManagerTest() override { StopManager(); }

  IAssetLibraryManager& manager() const { return *manager_; }

  /// Goes on as a new process would, without any schema. Whatever came from the old manager must be let go.
  void RestartManager() {
    StopManager();
    StartManager();
  }

  /// Restarts the manager on a machine with this registry, such as
  /// InstalledLibraries("2014", Path("system.zip")).
  void RestartWithRegistry(std::string_view ini) {
    machine_.Write("registry.ini", ini);
    RestartManager();
  }

  std::vector<std::string> SearchFolders() const { return SearchFoldersOf(*manager_->GetPathResolver()); }

  std::string Path(std::string_view file) const { return folder_ / file; }

  /// Loads a schema whose base is "CommonSchema", or was loaded this way, and answers the manager's schema.
  IAssetSchema* LoadSchema(std::string_view id, std::string_view properties,
                           std::string_view base = "CommonSchema",
                           std::string_view asset_type = "materialappearance") {
    machine_.Write("schemas/CommonSchema.xml", kCommonSchemaXml);
    machine_.Write("schemas/" + std::string(id) + ".xml", SchemaXml(id, properties, base, asset_type));
    return Required(manager_->LoadSchema(Utf8(id), Utf8(machine_ / "schemas")), id);
  }

  /// Loads "DemoSchema", "TexturedSchema" and "BitmapSchema" of schemas.h.
  void LoadDemoSchemas() {
    LoadSchema("DemoSchema", kDemoProperties);
    LoadSchema("TexturedSchema", kTexturedProperties, "DemoSchema");
    LoadSchema("BitmapSchema", kBitmapProperties, "CommonSchema", "texture");
  }

  IAssetSchema* Schema(std::string_view id) const { return Required(manager_->FindSchema(Utf8(id)), id); }

  Held<IAssetInstance> NewInstance(std::string_view schema = "DemoSchema") {
    return Hold(Required(manager_->CreateAssetInstance(Schema(schema), Utf8(), Utf8()), schema));
  }

  /// The empty identifier becomes a UUID. Embed option 1 embeds the files that assets refer to.
  Held<IAssetLibrary> Create(std::string_view file, std::string_view identifier = "",
                             std::uint32_t embed_option = 0) {
    return Hold(
        Required(manager_->CreateAssetLibrary(Utf8(Path(file)), Utf8(identifier), embed_option), file));
  }

  Held<IAssetLibrary> Open(std::string_view file) {
    return Hold(Required(manager_->OpenAssetLibrary(Utf8(Path(file))), file));
  }

  Held<IAssetLibrary> OpenForWriting(std::string_view file) {
    return Hold(Required(manager_->OpenAssetLibraryForWriting(Utf8(Path(file))), file));
  }

  bool Save(const auto& library) { return manager_->SaveAssetLibrary(&*library); }

  /// Empty at first; for the test's own files.
  const TempFolder folder_;

 private:
  void StartManager() {
    manager_ = quorvane::platform::assets::GetIAssetLibraryManager();
    manager_->Initialize();
  }

  void StopManager() {
    EXPECT_TRUE(manager_->Shutdown()) << "a library is still open, or Initialize was not paired";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(machine_.path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with("mgr40_")) << entry.path() << " was left";
    }
  }

  const TempFolder machine_;
  const ScopedVariable temporary_root_{"TMPDIR", machine_.path()};
  const ScopedVariable cache_root_{"XDG_CACHE_HOME", machine_ / "cache"};
  const ScopedVariable registry_{"CALYXON_REGISTRY", machine_ / "registry.ini"};
  IAssetLibraryManager* manager_ = nullptr;
};

/// The same, with the demo schemas loaded.
class DemoSchemasTest : public ManagerTest {
 protected:
  DemoSchemasTest() { LoadDemoSchemas(); }
};

}  // namespace test
