#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/host_stream.h"
#include "helpers/legacy_scene.h"
#include "helpers/manager_fixture.h"
#include "helpers/serialization.h"
#include "helpers/zip_tool.h"

namespace test {

using quorvane::platform::assets::IAssetDeSerializer;
using quorvane::platform::assets::ILegacyXrefResolver;
using quorvane::platform::assets::SerializeOptions;

/// One property of every class that a schema can make, under names that the legacy layout knows.
inline constexpr std::string_view kGenericProperties = R"(
  <ui id="UIDefinition" val="Mats/Generic/GenericUI.xml"/>
  <Boolean id="generic_is_metal" val="false"/>
  <Integer id="generic_refl_depth" val="2"/>
  <Integer id="tiling" allowmultiplevalues="true" val="7"/>
  <Choice id="mode" val="a"><ChoiceValue id="a" val="0"/><ChoiceValue id="b" val="5"/></Choice>
  <Choice id="flags" allowmultiplevalues="true" val="a"><ChoiceValue id="a" val="0"/><ChoiceValue id="b" val="5"/></Choice>
  <Float id="generic_glossiness" val="0.5"/>
  <Float id="gradient_Position" allowmultiplevalues="true" val="7"/>
  <Distance id="length" unit="mm" val="2"/>
  <Float id="width" unit="in" val="3"/>
  <Vector3 id="Translation" valX="7" valY="7" valZ="7"/>
  <Color id="generic_diffuse" allowconnectedassets="single" valR="0.5" valG="0.5" valB="0.5" valA="1"/>
  <Color id="gradient_Color" allowmultiplevalues="true" valR="1" valG="1" valB="1" valA="1"/>
  <String id="Location" val="here"/>
  <Uuid id="InternalType" val="none"/>
  <DateTime id="Time" val="2001-02-03T04:05:06Z"/>
  <Binary id="Settings"/>
  <URL id="FileName" val=""/>
  <Reference id="generic_bump_map" type="texture" allowconnectedassets="single"/>
  <Float id="renamed" val="1"/>
  <PropertyAlias id="renamed" alias="scale"/>
  <Float id="unlisted" val="1"/>
  <Float id="contrast" readonly="true" val="1"/>)";

inline constexpr std::string_view kUnifiedBitmapProperties = R"(
  <ui id="UIDefinition" val="Maps/UnifiedBitmap/UnifiedBitmapUI.xml"/>
  <TextureURI id="unifiedbitmap_Bitmap" val=""/>
  <Integer id="texture_MapChannel" public="false" val="1"/>
  <Vector3 id="texture_UVScale" valX="1" valY="1" valZ="1"/>)";

class LegacyTest : public ManagerTest {
 protected:
  /// The instances of a stream, which stays open as long as this does.
  struct Deserialized {
    Held<IAssetInstance> Get(std::string_view name) const {
      return Hold(Required(deserializer->GetAsset(Utf8(name)), name));
    }

    std::unique_ptr<HostStream> stream;
    Held<IAssetDeSerializer> deserializer;
  };

  struct Serialized {
    /// The content of a file of the root folder.
    std::string File(const std::string& name) const { return LegacyFileIn(zip, name); }

    std::string zip;
    std::vector<std::string> names;
  };

  void LoadGenericSchemas() {
    LoadSchema("GenericSchema", kGenericProperties);
    LoadSchema("UnifiedBitmapSchema", kUnifiedBitmapProperties, "CommonSchema", "texture");
  }

  /// The serializer wants a system library; this one is empty unless the test has its own open.
  Serialized Serialize(const std::vector<IAssetInstance*>& assets, bool embed_files = false) {
    const quorvane::platform::core::string::WideString system_id(
        IAssetLibraryManager::kSystemLibraryIdentifier);
    Held<IAssetLibrary> system;
    if (!manager().FindAssetLibrary(system_id)) {
      std::filesystem::remove(Path("system.zip"));
      system = Create("system.zip", system_id.toUTF8());
    }
    const auto serializer =
        Hold(Required(manager().CreateAssetSerializer({.embed_files = embed_files, .legacy_layout = true}),
                      "a serializer"));
    Serialized result;
    for (IAssetInstance* asset : assets) {
      auto name = Utf8();
      serializer->RegisterAsset(asset, name);
      result.names.push_back(name.toUTF8());
    }
    result.zip = test::Serialized(serializer);
    return result;
  }

  Deserialized Deserialize(const std::string& zip, ILegacyXrefResolver* resolver = nullptr) {
    Deserialized result{std::make_unique<HostStream>(zip), Hold(manager().CreateAssetDeSerializer())};
    if (!result.deserializer->Open(result.stream.get(), resolver)) {
      throw std::runtime_error("could not deserialize");
    }
    return result;
  }

  Held<IAssetLibrary> OpenPackage(const std::string& zip) {
    folder_.Write("old.zip", zip);
    return Open("old.zip");
  }

  /// Whether the file still has anything in the legacy folder.
  bool HasLegacyContent(std::string_view file = "old.zip") const {
    const auto files = ZipFiles(ReadFile(Path(file)));
    const auto first = files.lower_bound("yxo/");
    return first != files.end() && first->first.starts_with("yxo/");
  }
};

}  // namespace test
