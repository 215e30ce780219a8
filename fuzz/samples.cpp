/*
 * Keeps schema property lists as raw XML text and builds sample objects on top of them: a schema
 * set, a small material graph, a library and a legacy zip. The instance builders ask the host for
 * schemas by identifier, so those schemas must be registered first, for example with
 * LoadSchemas(SampleSchemas()). The builders also address properties such as "image", "diffuse"
 * and "blob" by id, so an id changed in the XML must change in the builders too.
 */
#include "samples.h"

#include "helpers/host_stream.h"

namespace fuzz {
namespace {

using namespace test;

// The raw literal hands the backslash in "a\,b" to the parser unchanged. "ramp" lists its values
// channel by channel: the first entries give red (1, 0, 0, 1), the second ones blue (0, 0, 1, 1).
constexpr std::string_view kGenericProperties = R"(
  <ui id="UIDefinition" val="Mats/Generic/GenericUI.xml"/>
  <localtype val="Appearance"/>
  <String id="swatch" val="Swatch-Cube"/>
  <Boolean id="flag" val="true" label="Flag"/>
  <Integer id="count" val="2"><Bounds minimum="0" maximum="9" maximumisinclusive="false"/></Integer>
  <Integer id="counts" allowmultiplevalues="true" val="1,2"/>
  <Choice id="mode" val="b"><ChoiceValue id="a" val="0" label="A"/><ChoiceValue id="b" val="1"/></Choice>
  <Float id="gloss" val="0.5" metadata="true"><Bounds percentage="true" incrementsize="0.1"/></Float>
  <Float id="curve" allowmultiplevalues="true" val="0|1"/>
  <Distance id="depth" unit="mm" val="2"/>
  <Color id="diffuse" allowconnectedassets="single" valR="1" valG="0" valB="0" valA="1"/>
  <Color id="ramp" allowmultiplevalues="true" valR="1,0" valG="0,0" valB="0,1" valA="1,1"/>
  <Vector3 id="axis" valX="0" valY="0" valZ="1"/>
  <String id="note" local="true" val="a\,b"/>
  <DateTime id="made" readonly="true" val="2020-01-01"/>
  <Uuid id="key" public="false" val="1"/>
  <Binary id="blob"/>
  <Reference id="bump" type="texture" allowconnectedassets="multiple"/>
  <PropertyAlias alias="shine" id="gloss"/>)";

// The implementation's "rules.xml" has to stay equal to kRulesFile.
constexpr std::string_view kMetalProperties = R"(
  <ui id="UIDefinition" val="Mats/Metal/MetalUI.xml"/>
  <implementation id="ImplementationGeneric" val="rules.xml"/>
  <Integer id="metal_type" val="0"/>
  <Integer id="metal_finish" val="0"/>
  <Float id="metal_amount" val="0.5"/>
  <Color id="metal_color" allowconnectedassets="single" valR="1" valG="0.5" valB="0" valA="1"/>)";

// "diffuse" accepts a connected asset here as well, which lets NewSampleMaterial put one noise
// texture beneath another.
constexpr std::string_view kNoiseProperties = R"(
  <ui id="UIDefinition" val="Maps/Noise/NoiseUI.xml"/>
  <TextureURI id="image" allowmultiplevalues="true" val=""/>
  <Color id="diffuse" allowconnectedassets="single" valR="0" valG="0" valB="0" valA="1"/>)";

constexpr std::string_view kPhysMatProperties = R"(
  <Reference id="physmat_aspects" allowconnectedassets="multiple"/>)";

}  // namespace

// The order is part of the contract: the schema target takes element 0 as "CommonSchema" and
// element 1 as "GenericSchema".
const std::vector<std::string>& SampleSchemas() {
  static const std::vector<std::string> documents = {
      std::string(kCommonSchemaXml),
      SchemaXml("GenericSchema", kGenericProperties),
      SchemaXml("MetalSchema", kMetalProperties),
      SchemaXml("NoiseSchema", kNoiseProperties, "CommonSchema", "texture"),
      SchemaXml("PhysMatSchema", kPhysMatProperties, "CommonSchema", "physicalmaterial"),
  };
  return documents;
}

bool LoadSchemas(const std::vector<std::string>& documents) {
  const auto loader = Hold(quorvane::platform::assets::ISchemaBatchLoader::Create());
  for (const std::string& document : documents) {
    HostStream stream(document);
    // Leaving here skips Commit, so one refused document keeps the whole batch uncommitted.
    if (!loader->LoadSchema(&stream)) return false;
  }
  return loader->Commit();
}

Held<IAssetInstance> NewSampleMaterial(Host& host) {
  const auto inner = host.NewInstance("NoiseSchema");
  SetTexts(inner, "image", {"1/Mats/oak.png"});
  const auto outer = host.NewInstance("NoiseSchema");
  // This image is really written to the host's folder, whereas the inner texture merely names a
  // path.
  SetTexts(outer, "image", {host.folder_.Write("grain#1.png", "grain")});
  Connect(outer, "diffuse", inner);

  auto material = host.NewInstance("GenericSchema");
  material->SetUIName(Utf8("Oak"));
  material->AddKeyword(Utf8("wood"));
  material->SetThumbnail(Utf8("thumbnail"), Utf8(host.folder_.Write("small.png", "small")));
  ValueOf<IProperty::IBinaryValue>(material, "blob").Set("abc", 3, 0);
  Connect(material, "diffuse", outer);
  return material;
}

Held<IAssetLibrary> CreateSystemLibrary(Host& host) {
  const quorvane::platform::core::string::WideString identifier(
      IAssetLibraryManager::kSystemLibraryIdentifier);
  auto library = host.Create("system.zip", identifier.toUTF8());
  // The loop variable is a std::string so that family + "Schema" concatenates, giving
  // "GenericSchema" for the preset "Generic".
  for (const std::string family : {"Generic", "Noise"})
    AddPreset(library, family, host.NewInstance(family + "Schema"));
  return library;
}

std::string LegacyPackage(const std::string& scene) {
  return Pack({{"yxo/lib/objects.xml", scene}, {"yxo/lib/resources/4/0_small_png", "small"}});
}

}  // namespace fuzz
