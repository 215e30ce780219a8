/*
 * Checks what the serializer writes in the legacy layout, where the definitions of assets may be
 * replaced by those of a system library. Most tests create that library first and hold it in a
 * local, since without one the legacy options are refused. Assets then pass through Register and
 * Serialize, and many checks search the text of objects.xml in the resulting package for
 * definition names. Several tests read the host's own assets again afterwards, because the names
 * put into the stream must not stay behind in them.
 */
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/host_stream.h"
#include "helpers/manager_fixture.h"
#include "helpers/package_format.h"
#include "helpers/report_log.h"
#include "helpers/serialization.h"
#include "helpers/zip_tool.h"
#include "storage/serializer_fixture.h"

namespace quorvane::platform::assets {
namespace {

using test::DefinitionName;
using test::Hold;
using test::HostStream;
using test::PackageOf;
using test::Register;
using test::Serialized;
using test::SerializerTest;
using test::Utf8;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Instance = test::Held<IAssetInstance>;

constexpr SerializeOptions kLegacy = {.legacy_layout = true};
constexpr char kSystemLibrary[] = "314DE259-5443-4621-BFBD-1730C6CC9AE9";

class LegacySerializerTest : public SerializerTest {
 protected:
  LegacySerializerTest() {
    LoadSchema("GenericSchema", test::kTexturedProperties);
    LoadSchema("UnifiedBitmapSchema", test::kBitmapProperties, "CommonSchema", "texture");
  }

  /// Has the definitions "Generic" and "UnifiedBitmap".
  test::Held<IAssetLibrary> CreateSystemLibrary(std::string_view file = "system.zip",
                                                std::string_view identifier = kSystemLibrary) {
    auto library = Create(file, identifier);
    test::AddPreset(library, "Generic", NewInstance("GenericSchema"));
    test::AddPreset(library, "UnifiedBitmap", NewInstance("UnifiedBitmapSchema"));
    return library;
  }

  Instance InstanceOf(std::string_view definition, std::string_view schema = "GenericSchema") {
    return Hold(manager().CreateAssetInstance(Schema(schema), Utf8(), Utf8(definition)));
  }

  static std::string SceneIn(const std::string& package) {
    return test::LegacyFileIn(package, "objects.xml");
  }

  /// Of a stream with that asset alone.
  std::string SceneOf(const Instance& asset) {
    const auto serializer = NewSerializer(kLegacy);
    Register(serializer, asset);
    return SceneIn(Serialized(serializer));
  }
};

TEST_F(LegacySerializerTest, WithoutASystemLibraryTheOptionsAreRefusedAndTheOldOnesStay) {
  EXPECT_EQ(manager().CreateAssetSerializer(kLegacy), nullptr);

  const auto material = NewInstance();
  const auto serializer = NewSerializer();
  Register(serializer, material);
  // Both calls fail, one for want of a library and one for a null pointer. The material registered
  // before them must still come out under the default options.
  EXPECT_FALSE(serializer->SetOptions(&kLegacy));
  EXPECT_FALSE(serializer->SetOptions(nullptr));
  EXPECT_TRUE(test::DecodesExactly(Serialized(serializer), PackageOf::kInstances));
}

TEST_F(LegacySerializerTest, TheInstalledLibraryOfTheHighestVersionIsOpenUntilTheRelease) {
  std::string registry;
  // The latest year does not have the highest version: 2013 has 3 and 2014 has 2. Choosing by name
  // or by the last registry entry would therefore open the wrong library.
  for (const auto& [year, version] :
       std::map<std::string, std::uint32_t>{{"2012", 1}, {"2013", 3}, {"2014", 2}}) {
    // The identifiers are the years instead of `kSystemLibrary`, so the serializer has to find the
    // library through the registry text.
    const auto library = CreateSystemLibrary(year, year);
    ASSERT_TRUE(library->SetVersion(version) && Save(library));
    registry += test::InstalledLibraries(year, Path(year));
  }
  RestartWithRegistry(registry);

  auto serializer = NewSerializer(kLegacy);
  // Setting the same options again must not open a second library; the count below stays at 1.
  EXPECT_TRUE(serializer->SetOptions(&kLegacy));
  EXPECT_EQ(manager().GetAssetLibraryCount(), 1u);
  EXPECT_NE(manager().FindAssetLibrary(Utf8("2013")), nullptr);
  // The serializer holds the library open, so its release brings the count back to 0.
  serializer.reset();
  EXPECT_EQ(manager().GetAssetLibraryCount(), 0u);
}

TEST_F(LegacySerializerTest, UnknownDefinitionsAreStoredAsThoseOfTheSystemLibrary) {
  const auto system = CreateSystemLibrary();
  LoadSchema("SpecialSchema", "", "GenericSchema");
  LoadSchema("MetalSchema", "");
  // A name is kept if it is "Generic-" and exactly three digits, and for a bitmap also with a
  // suffix such as "_diffuse". Otherwise the library's definition for the schema takes its place,
  // and SpecialSchema gets that of its base, GenericSchema. The library has no preset of
  // MetalSchema, so "Mine" stays as it is.
  const struct {
    const char* schema;
    const char* definition;
    const char* stored;
  } cases[] = {
      {"GenericSchema", "Generic-001", "Generic-001"},
      {"GenericSchema", "Generic-01", "Generic"},
      {"GenericSchema", "Generic-00a", "Generic"},
      {"GenericSchema", "Generic-001_x", "Generic"},
      {"GenericSchema", "Mine-001", "Generic"},
      {"SpecialSchema", "Mine", "Generic"},
      {"UnifiedBitmapSchema", "Generic-001_diffuse", "Generic-001_diffuse"},
      {"UnifiedBitmapSchema", "Mine_diffuse", "UnifiedBitmap"},
      {"MetalSchema", "Mine", "Mine"},
  };
  for (const auto& [schema, definition, stored] : cases) {
    const auto asset = InstanceOf(definition, schema);
    const std::string scene = SceneOf(asset);
    // The angle brackets make this match a whole element text. Without them "Generic" would also
    // be found inside an unreplaced "Generic-01".
    EXPECT_THAT(scene, HasSubstr(">" + std::string(stored) + "<")) << definition;
    // The host's name may appear just where it equals the stored one, so a scene that holds both
    // names fails.
    EXPECT_EQ(scene.find(definition) != scene.npos, std::string_view(definition) == stored) << definition;
    EXPECT_EQ(DefinitionName(asset), definition);
  }
}

TEST_F(LegacySerializerTest, ConnectedAssetsAreRebasedTooAndAllGetTheirDefinitionsBack) {
  const auto system = CreateSystemLibrary();
  const auto bitmap = InstanceOf("MyBitmap", "UnifiedBitmapSchema");
  const auto first = InstanceOf("MyMaterial");
  const auto second = Hold(first->Clone());
  // Both materials share one bitmap, so a run can reach it twice. Remembering its name anew on the
  // second visit would restore "UnifiedBitmap" instead of "MyBitmap".
  ASSERT_TRUE(test::Connect(first, "diffuse", bitmap) && test::Connect(second, "diffuse", bitmap));
  const auto serializer = NewSerializer(kLegacy);
  Register(serializer, first);
  Register(serializer, second);

  const std::string scene = SceneIn(Serialized(serializer));
  EXPECT_THAT(scene, HasSubstr("UnifiedBitmap"));
  EXPECT_THAT(scene, Not(testing::AnyOf(HasSubstr("MyBitmap"), HasSubstr("MyMaterial"))));
  HostStream full;
  // This run ends in an exception, so the checks below also cover giving the definitions back
  // after a failed write.
  full.fails_at = 100;
  EXPECT_THROW(serializer->Serialize(&full), std::exception);

  EXPECT_EQ(DefinitionName(first), "MyMaterial");
  EXPECT_EQ(DefinitionName(second), "MyMaterial");
  EXPECT_EQ(DefinitionName(bitmap), "MyBitmap");
  // One reference is the local handle and two are the connections; serializing must not keep
  // another.
  EXPECT_EQ(bitmap->GetRefCount(), 3u);
}

TEST_F(LegacySerializerTest, WhatTheLayoutCannotHoldIsLeftOut) {
  const auto system = CreateSystemLibrary();
  LoadSchema("StoneSchema", "", "CommonSchema", "physicalmaterial");
  // "Generic-123" has the form that is stored unchanged, so its absence means that the asset was
  // left out and not merely renamed.
  const auto is_stored = [&](std::string_view schema) {
    return SceneOf(InstanceOf("Generic-123", schema)).find("Generic-123") != std::string::npos;
  };
  test::ReportLog log;
  EXPECT_TRUE(is_stored("GenericSchema"));
  EXPECT_FALSE(is_stored("StoneSchema"));
  EXPECT_THAT(log.TakeWarnings(), IsEmpty());

  // Unlike the asset of StoneSchema, which is dropped silently, each of these gives exactly one
  // warning.
  for (const char* schema : {"BitmapSchema", "DemoSchema"}) {
    EXPECT_FALSE(is_stored(schema));
    EXPECT_THAT(log.TakeWarnings(), ElementsAre("the asset needs to registered is not a valid asset!"));
  }
}

TEST_F(LegacySerializerTest, AMaterialOfAnUnknownSchemaIsStoredAsItsGenericMaterial) {
  const auto system = CreateSystemLibrary();
  const std::string rules = folder_.Write("rules.xml", "<bindings/>");
  // The schema names a rules file that exists on disk, and the asset is then expected back as one
  // of GenericSchema.
  LoadSchema("VelvetSchema", R"(<implementation id="ImplementationGeneric" val=")" + rules + R"("/>)");
  const auto velvet = NewInstance("VelvetSchema");
  const auto serializer = NewSerializer(kLegacy);
  const std::string name = Register(serializer, velvet);

  const auto stored = Deserialize(HostStream(Serialized(serializer)), name);

  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->IsOfSchema(Utf8("GenericSchema")));
  EXPECT_TRUE(velvet->IsOfSchema(Utf8("VelvetSchema")));
}

TEST_F(LegacySerializerTest, EmbeddingLeavesTheHostsDefinitionsAsTheyWere) {
  const auto system = CreateSystemLibrary();
  const std::string thumbnail = folder_.Write("small.png", "thumbnail");
  const auto material = InstanceOf("Generic-001");
  const auto definition = Hold(material->GetDefinition());
  test::SetTexts(definition, "thumbnail", {thumbnail});
  const auto serializer = NewSerializer({.embed_files = true, .legacy_layout = true});
  Register(serializer, material);

  // The second run would miss the file if the first had left a changed path in the host's
  // definition. The thumbnail is found by its content, whatever name its entry has in the package.
  for (int run = 0; run < 2; ++run) {
    EXPECT_THAT(test::ZipFiles(Serialized(serializer)),
                testing::Contains(testing::Pair(testing::_, "thumbnail")));
    EXPECT_EQ(test::GetText(definition, "thumbnail"), thumbnail);
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
