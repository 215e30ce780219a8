// Writes the inputs that the fuzzers start from into seeds/TARGET/, below the current folder.

#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

#include "calyxon4/material/bof_table.h"
#include "helpers/bytes.h"
#include "helpers/host_stream.h"
#include "samples.h"

namespace fuzz {
namespace {

using namespace test;
namespace assets = quorvane::platform::assets;

constexpr std::string_view kNestedRules = R"(<implementation>
  <constants>
    <float name="half" val="0.5"/><integer name="two" val="2"/><boolean name="yes" val="true"/>
    <color name="red" valR="1" valG="0" valB="0"/>
    <string name="noise" val="Noise"/><string name="block" val="texture"/><string name="own" val="metal_color"/>
  </constants>
  <bindings name="shading" target="shader"><desc val="metal" tag="surface"/></bindings>
  <bindings name="root" target="Generic">
    <map_constant source="half" destination="shine"/>
    <map_interface source="metal_color" destination="diffuse"/>
    <map_bindings source="choice" destination="bump"/>
  </bindings>
  <bindings name="choice" target="">
    <map_operator source="asset" destination="asset_name"/>
    <map_operator source="filling" destination="bindings_name"/>
    <map_operator source="asset" destination="property_name"/>
  </bindings>
  <operator name="asset" function="ConcreteGlossinessAssetNameBOF">
    <map_constant source="noise" destination="asset_name"/>
  </operator>
  <operator name="filling" function="ConcreteGlossinessAssetBindingsBOF">
    <map_constant source="block" destination="bindings_name"/>
  </operator>
  <bindings name="texture" target="Noise">
    <map_constant source="red" destination="diffuse"/>
    <map_bindings source="choice" destination="diffuse"/>
  </bindings>
</implementation>)";

/// The writer of scenes leaves these out, since older readers do not know their names.
constexpr std::string_view kLegacyValues = R"(
  <bool name="flag">0</bool><int32 name="counts">3 4</int32><scalar name="shine">0.25</scalar>
  <double name="depth"><name locale="unit">Inch</name><val>2</val></double><double name="curve">0 1 2</double>
  <string name="ramp">0 0 0 1 1 1 1 1</string><vector3 name="axis">1 0 0</vector3><binary name="blob">YWJj</binary>
  <string name="swatch">)";

constexpr std::string_view kMessages = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE xliff [<!ENTITY tree "Eiche">]>
<xliff version="1.2"><file target-language="de"><body>
  <trans-unit id="Oak"><source>Oak</source><target>&tree; <g id="1">ge</g>&#246;lt</target></trans-unit>
  <trans-unit id="wood"><!-- a keyword --><target><![CDATA[Holz]]></target></trans-unit>
</body></file></xliff>)";

void WriteSeed(const std::string& name, std::string_view content) { WriteFile("seeds/" + name, content); }

template <class Predicate>
std::string WithoutParts(const std::string& zip, Predicate leave_out) {
  Parts parts = Unpack(zip);
  std::erase_if(parts, leave_out);
  return Pack(parts);
}

/// A reader can do without the package parts, and without them the mutations go to the rest.
std::string WithoutPackageParts(const std::string& zip) {
  return WithoutParts(zip, [](const ZipEntry& part) {
    return part.name.ends_with(".xml") && !part.name.ends_with("Schema.xml");
  });
}

/// Calls change(content) for each part whose name ends in `name`.
template <class Change>
std::string WithPartChanged(const std::string& zip, std::string_view name, Change change) {
  Parts parts = Unpack(zip);
  for (ZipEntry& part : parts) {
    if (part.name.ends_with(name)) change(part.content);
  }
  return Pack(parts);
}

std::string WithPartChanged(const std::string& zip, std::string_view name, std::string_view from,
                            std::string_view to) {
  return WithPartChanged(zip, name, [&](std::string& content) { content = Replaced(content, from, to); });
}

// The blocks of a record store, as far as the damages below need them.
constexpr std::size_t kStoreHeader = 16;
constexpr std::size_t kBlock = 136;
constexpr std::uint32_t kNoBlock = 0xFFFFFFFF;

std::size_t OffsetOfBlock(std::uint32_t block) { return kStoreHeader + kBlock * block; }

std::uint32_t NextBlock(const std::string& store, std::uint32_t block) {
  std::uint32_t next;
  std::memcpy(&next, store.data() + OffsetOfBlock(block), sizeof next);
  return next;
}

/// The first blocks of the records, in the order of the stream.
std::vector<std::uint32_t> RecordHeads(const std::string& store) {
  std::vector<std::uint32_t> heads;
  for (std::uint32_t block = 0; OffsetOfBlock(block + 1) <= store.size(); ++block) {
    if (store[OffsetOfBlock(block) + 6] == 1) heads.push_back(block);
  }
  return heads;
}

/// The free chain names the last block of the first record, which stays in the record.
void FreeChainIntoARecord(std::string& store) {
  const std::vector<std::uint32_t> heads = RecordHeads(store);
  if (heads.empty()) {
    ADD_FAILURE() << "the store has no record";
    return;
  }
  std::uint32_t last = heads.front();
  while (NextBlock(store, last) != kNoBlock) last = NextBlock(store, last);
  store.replace(4, 8, U32(last) + U32(last));
}

/// The chain of the last record goes on into the second block of the first record that has two.
void RecordsThatShareATail(std::string& store) {
  const std::vector<std::uint32_t> heads = RecordHeads(store);
  for (const std::uint32_t head : heads) {
    if (NextBlock(store, head) == kNoBlock || head == heads.back()) continue;
    store.replace(OffsetOfBlock(heads.back()), 4, U32(NextBlock(store, head)));
    return;
  }
  ADD_FAILURE() << "no record but the last has two blocks";
}

/// The last block keeps its header and half the bytes that it uses.
void CutInsideTheLastRecord(std::string& store) {
  const std::size_t last = store.size() - kBlock;
  std::uint16_t used;
  std::memcpy(&used, store.data() + last + 4, sizeof used);
  store.resize(last + 8 + used / 2);
}

/// With a part whose name no writer makes, which is refused when the package is opened.
std::string WithPartNamed(const std::string& zip, std::string name) {
  Parts parts = Unpack(zip);
  parts.push_back({std::move(name), "outside"});
  return Pack(parts);
}

/// The first entry claims more data than its bytes can give, which is refused when the package is opened.
std::string WithImpossibleSize(std::string zip) {
  constexpr std::size_t kUncompressedSize = 24;
  return zip.replace(zip.find("PK\1\2") + kUncompressedSize, 4, U32(0xFFFFFFF0));
}

std::string SceneOf(const std::string& package) {
  for (const ZipEntry& part : Unpack(package)) {
    if (part.name.ends_with("/objects.xml")) return part.content;
  }
  throw std::runtime_error("the package has no scene");
}

std::string SampleLibrary(Host& host, std::uint32_t embed_option) {
  const std::string file = "library" + std::to_string(embed_option);
  const auto library = host.Create(file, "lib", embed_option);
  AddPreset(library, kKeptPreset, NewSampleMaterial(host));
  AddPreset(library, kReplacedPreset, host.NewInstance("NoiseSchema"));
  if ((embed_option & assets::kEmbedInLegacyLayout) == 0) {
    const auto physical = host.NewInstance("PhysMatSchema");
    physical->SetUIName(Utf8("Oak"));
    const auto aspect = host.NewInstance("GenericSchema");
    aspect->SetUIName(Utf8("Oak"));
    Connect(physical, "physmat_aspects", aspect);
    AddPreset(library, kRemovedPreset, physical);
  }
  EXPECT_TRUE(host.Save(library));
  return ReadFile(host.Path(file));
}

/// The stream's asset gets the name that the targets ask for.
std::string SampleStream(Host& host, bool legacy_layout) {
  const auto material = NewSampleMaterial(host);
  const auto serializer =
      Hold(host.manager().CreateAssetSerializer({.embed_files = true, .legacy_layout = legacy_layout}));
  auto name = Utf8();
  HostStream stream;
  EXPECT_TRUE(serializer->RegisterAsset(material.get(), name) && serializer->Serialize(&stream));

  Parts parts = Unpack(stream.bytes);
  for (ZipEntry& part : parts) {
    while (part.content.find(name.view()) != std::string::npos)
      part.content = Replaced(part.content, name.view(), kStreamedAsset);
  }
  return Pack(parts);
}

/// Rules that feed the converter from a metal, and offer its result to a property of each type.
std::string RulesFor(const assets::converters::BofFunction& converter) {
  std::string rules =
      R"(<implementation><operator name="result" function=")" + std::string(converter.name) + "\">";
  const auto map = [&](std::string_view kind, std::string_view source, std::string_view destination) {
    rules.append("<map_").append(kind).append(" source=\"").append(source);
    rules.append("\" destination=\"").append(destination).append("\"/>");
  };
  constexpr const char* kSourceOfKind[] = {"metal_finish", "metal_amount", "metal_color"};
  for (const auto& [input] : converter.required) {
    const std::string_view name = std::visit([](const auto& typed) { return typed.name; }, input);
    map("interface", name == "type" ? "metal_type" : kSourceOfKind[input.index()], name);
  }
  rules += R"(</operator><bindings name="root" target="Generic">)";
  for (const char* property : {"flag", "count", "gloss", "depth", "diffuse", "note"})
    map("operator", "result", property);
  return rules + "</bindings></implementation>";
}

void WritePackages(Host& host) {
  const std::string library = SampleLibrary(host, assets::kEmbedFiles);
  WriteSeed("library/whole", library);
  const std::string bare = WithoutPackageParts(library);
  WriteSeed("library/bare", bare);
  // These only claim to be of an older form, so their records are misread.
  WriteSeed("library/old_records", WithPartChanged(bare, ".inf", "3.2", "3.1"));
  WriteSeed("library/old_schema",
            WithPartChanged(bare, "CommonSchema.xml", R"(public="false" definitionIteratorData="true")", ""));
  WriteSeed("library/unsafe_name", WithPartNamed(bare, "lib/..%2F..%2Foutside"));
  WriteSeed("library/absolute_name", WithPartNamed(bare, "/lib/outside"));
  WriteSeed("library/impossible_size", WithImpossibleSize(bare));
  // Damage that only the check of the record stores before a save sees.
  WriteSeed("library/free_chain_into_a_record",
            WithPartChanged(bare, "InstanceProperties.bin", FreeChainIntoARecord));
  WriteSeed("library/records_share_a_tail",
            WithPartChanged(bare, "InstanceProperties.bin", RecordsThatShareATail));
  WriteSeed("library/cut_store",
            WithPartChanged(bare, "DefinitionIteratorProperties.bin", CutInsideTheLastRecord));
  WriteSeed("library/lost_store", WithoutParts(bare, [](const ZipEntry& part) {
              return part.name.ends_with("InstanceProperties.bin");
            }));

  const std::string stream = SampleStream(host, /*legacy_layout=*/false);
  WriteSeed("package/whole", stream);
  WriteSeed("package/bare", WithoutPackageParts(stream));
  WriteSeed("package/library", library);
}

void WriteScenes(Host& host) {
  const auto system_library = CreateSystemLibrary(host);
  const std::string stream = SampleStream(host, /*legacy_layout=*/true);
  WriteSeed("package/legacy", stream);
  WriteSeed("legacy_scene/instances", SceneOf(stream));

  std::string scene = SceneOf(SampleLibrary(host, assets::kEmbedFiles | assets::kEmbedInLegacyLayout));
  scene = Replaced(scene, R"(is material library">0)", R"(is material library">1)");
  scene = Replaced(scene, R"(<string name="swatch">)", kLegacyValues);
  WriteSeed("legacy_scene/materials", scene);

  for (const std::string& library :
       {TextOf(system_library, &IAssetLibrary::GetIdentifier), std::string("absent")}) {
    scene = Replaced(scene, R"(lib" ><bool name="dependency">1</bool>)",
                     library + R"("><string name="ref">Noise</string>)");
  }
  WriteSeed("legacy_scene/references", scene);
}

void WriteDocuments() {
  int count = 0;
  for (const std::string& schema : SampleSchemas()) WriteSeed("schema/" + std::to_string(++count), schema);
  const std::string derived = Replaced(SampleSchemas()[1], "GenericSchema", "DerivedSchema");
  WriteSeed("schema/new", derived);
  WriteSeed("schema/derived", Replaced(derived, "CommonSchema", "GenericSchema"));

  WriteSeed("rules/nested", kNestedRules);
  for (const auto& [name, converter] : assets::BofTable())
    WriteSeed("rules/" + std::string(name), RulesFor(converter));

  WriteSeed("xliff/messages", kMessages);
}

}  // namespace
}  // namespace fuzz

int main() {
  fuzz::Host host;
  if (!fuzz::LoadSchemas(fuzz::SampleSchemas())) return 1;
  fuzz::WritePackages(host);
  fuzz::WriteScenes(host);
  fuzz::WriteDocuments();
  return testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? 1 : 0;
}
