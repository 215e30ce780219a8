#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "helpers/files.h"
#include "helpers/held.h"
#include "quorvane/platform/assets/calyxon.h"

namespace bench {

namespace assets = quorvane::platform::assets;
using quorvane::platform::core::string::UTF8String;

/// A host with a manager of its own, working on one library of presets that have 40 pseudo-random values.
/// Each task throws if the library refuses it, and leaves the library open until the host goes.
class Workload {
 public:
  Workload(const std::string& path, std::int64_t preset_count);
  Workload(const Workload&) = delete;
  Workload& operator=(const Workload&) = delete;
  ~Workload();

  void CreateAndSave();
  void OpenAndList();
  void OpenAndReadOne();
  void OpenAndReadAll();

  /// Opens the library unless an earlier edit has.
  void EditOneAndSave();
  void EditAllAndSave();

 private:
  enum class Kind { kScalar, kColor, kBoolean, kInteger, kString };

  struct Field {
    Kind kind;
    UTF8String name;
  };

  /// Notes the fields, and writes the schema files that declare them.
  void DescribeFields();
  void Open(assets::IAssetLibrary* library);
  void Save();
  void SetRandomValues(assets::IAssetInstance& instance);
  void ReadValues(assets::IAssetDefinition::IIterator& at) const;
  void Edit(std::int64_t number);
  test::Held<assets::IAssetDefinition::IIterator> FindPreset(std::int64_t number) const;

  const UTF8String path_;
  const std::int64_t preset_count_;
  const test::TempFolder schema_folder_;
  std::vector<Field> fields_;
  std::mt19937_64 random_;
  assets::IAssetLibraryManager& manager_ = *assets::GetIAssetLibraryManager();
  test::Held<assets::IAssetLibrary> library_;
};

}  // namespace bench
