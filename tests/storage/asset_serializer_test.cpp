/*
 * Round trips between asset instances and byte streams, checked from both ends. The serializer
 * tests register instances, let Serialize write a package into a HostStream, and then read the
 * bytes with the helper decoders or a fresh deserializer. The deserializer tests go the other way:
 * they build a package by hand, Open it and ask for assets by name. The stream's counters and
 * fault switches show when it is closed and what a failure leaves behind. Refused content makes
 * Serialize return false and a failing stream makes it throw, while a failed Open returns false.
 */
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
using testing::StartsWith;
using Instance = test::Held<IAssetInstance>;

TEST_F(SerializerTest, ConnectedAssetsCrossATricklingStreamAndOutliveTheDeserializer) {
  HostStream stream;
  // At most seven bytes pass in one call, so a transfer that counted on a full buffer per call
  // would lose data.
  stream.most_per_call = 7;
  std::string name;
  {
    const auto material = NewMaterial("oak.png");
    const auto serializer = NewSerializer();
    name = Register(serializer, material);
    EXPECT_TRUE(serializer->Serialize(&stream));
    // Checked while the serializer is still alive: once Serialize has returned, the test's handle
    // holds the sole reference, so registering must not keep one.
    EXPECT_EQ(material->GetRefCount(), 1u);
  }
  EXPECT_EQ(stream.times_closed, 1);
  EXPECT_TRUE(test::UnzipAccepts(stream.bytes));
  test::StoredAssets stored = test::DecodePackage(stream.bytes, PackageOf::kInstances);
  // One asset was registered, but two are stored: the material and the bitmap connected to its
  // "diffuse".
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[name]["(definition)"], "'Textured'");

  // A fresh manager no longer has the earlier definitions and instances, so what follows can come
  // from the stream alone.
  RestartManager();
  const auto material = Deserialize(stream, name);
  EXPECT_EQ(test::GetScalar(material, "gloss"), 0.25);
  EXPECT_EQ(material->GetRefCount(), 1u);
  EXPECT_EQ(DefinitionName(material), "Textured");
  EXPECT_EQ(test::GetText(Hold(material->GetDefinition()), "UIName"), "Oak");
  const auto bitmap = test::Connected(material, "diffuse");
  EXPECT_EQ(test::GetText(bitmap, "image"), "oak.png");
  EXPECT_EQ(DefinitionName(bitmap), "Bitmap");
}

TEST_F(SerializerTest, AnotherRunReplacesTheLibraryInTheStreamAndNothingElse) {
  const auto material = NewMaterial("oak.png");
  const auto serializer = NewSerializer();
  const std::string name = Register(serializer, material);
  auto files = test::ZipFiles(Serialized(serializer));
  files["yxo/old/objects.xml"] = "<old/>";
  files["notes/host.txt"] = "mine";
  // The stream now starts with the first run's library, a planted file under "yxo/" and a file of
  // the host's.
  HostStream stream(test::MakeZipOf(files));

  test::SetScalar(material, "gloss", 0.75);
  ASSERT_TRUE(serializer->Serialize(&stream));

  files = test::ZipFiles(stream.bytes);
  // The key has to occur exactly once. The first run's library left beside the new one would give
  // a second table of contents.
  EXPECT_THAT(files, testing::Contains(testing::Key(HasSubstr("/AssetTableOfContents.bin"))).Times(1));
  EXPECT_EQ(files["notes/host.txt"], "mine");
  EXPECT_TRUE(test::DecodesExactly(stream.bytes, PackageOf::kInstances));
  EXPECT_EQ(test::GetScalar(Deserialize(stream, name), "gloss"), 0.75);
}

TEST_F(SerializerTest, TheOptionsChooseWhatIsEmbeddedAndTheHostsValuesStay) {
  const std::string image = folder_.Write("oak.png", "image");
  const std::string thumbnail = folder_.Write("small.png", "thumbnail");
  const auto material = NewMaterial(image);
  test::SetTexts(material, "thumbnail", {thumbnail});

  // The expected number is the sum of the set flags: embed_files counts 1, thumbnails_only 4 and
  // embed_all 64, so the second case gives 1 + 4 = 5 and the last 4 + 64 = 68. Without embed_files
  // nothing is embedded, whatever the other two say.
  const struct {
    SerializeOptions options;
    const char* embed_option;
    std::vector<std::string> embedded;
  } cases[] = {
      {{.embed_files = true}, "1", {"image", "thumbnail"}},
      {{.embed_files = true, .thumbnails_only = true}, "5", {"thumbnail"}},
      {{.embed_files = true, .embed_all = true}, "65", {"image", "thumbnail"}},
      {{.thumbnails_only = true, .embed_all = true}, "68", {}},
  };
  const auto serializer = NewSerializer();
  Register(serializer, material);
  // One serializer serves all the cases, so each SetOptions has to replace the earlier options
  // completely, and the registration has to survive it.
  for (const auto& [options, embed_option, expected] : cases) {
    SCOPED_TRACE(embed_option);
    ASSERT_TRUE(serializer->SetOptions(&options));
    std::vector<std::string> embedded;
    std::string parts;
    for (const auto& [path, content] : test::ZipFiles(Serialized(serializer))) {
      // An embedded file is stored with "_" in place of the dot, so "oak.png" is looked for by the
      // ending "_png".
      if (path.ends_with("_png")) embedded.push_back(content);
      if (path.ends_with("core.xml")) parts += content;
    }
    EXPECT_THAT(embedded, testing::UnorderedElementsAreArray(expected));
    EXPECT_THAT(parts, HasSubstr(R"(name="embed option">)" + std::string(embed_option) + "<"));
    // Embedding rewrites paths in the package only. The instance that the host registered must
    // still name the file on disk.
    EXPECT_EQ(test::GetText(material, "thumbnail"), thumbnail);
    EXPECT_EQ(test::GetText(test::Connected(material, "diffuse"), "image"), image);
  }
}

TEST_F(SerializerTest, ADeserializedThumbnailIsALocalFileThatStays) {
  const auto material = NewInstance();
  test::SetTexts(material, "thumbnail", {folder_.Write("small.png", "thumbnail")});
  const auto serializer = NewSerializer({.embed_files = true});
  const std::string name = Register(serializer, material);

  const std::string path = test::GetText(Deserialize(HostStream(Serialized(serializer)), name), "thumbnail");

  // The path lies outside the test's own folder, so it is a copy made from the package and not the
  // source image. By now the stream, too, is gone, and the file is still readable.
  EXPECT_THAT(path, Not(StartsWith(folder_.path())));
  EXPECT_EQ(test::ReadFile(path), "thumbnail");
}

TEST_F(SerializerTest, OfTwoAssetsWithOneNameTheFirstIsWritten) {
  const auto first = NewMaterial("oak.png");
  const auto serializer = NewSerializer();
  const std::string name = Register(serializer, first);
  // Reading the first asset back gives a second instance with the same name. Its gloss is then set
  // to 1, so that the value in the next stream tells which of the two was written.
  const auto namesake = Deserialize(HostStream(Serialized(serializer)), name);
  test::SetScalar(namesake, "gloss", 1);

  // Registering the namesake succeeds and returns the shared name, yet the stream keeps the first
  // one's 0.25.
  EXPECT_EQ(Register(serializer, namesake), name);
  EXPECT_EQ(test::GetScalar(Deserialize(HostStream(Serialized(serializer)), name), "gloss"), 0.25);
}

TEST_F(SerializerTest, TheDefinitionOfADeserializedInstanceKeepsWhatTheStreamGaveItsOwn) {
  const std::string secret = Path("private/secret.png");
  std::string bytes;
  std::string name;
  {
    const auto material = NewInstance();
    SetTexts(material, "thumbnail", {secret});
    const auto serializer = NewSerializer();
    name = Register(serializer, material);
    bytes = Serialized(serializer);
  }
  // The file is created only after the stream was written, so its bytes cannot have been in the
  // package. If they turn up in the target library, the save took them from the disk through the
  // path that came with the stream.
  folder_.Write("private/secret.png", "secret bytes");
  const auto back = Deserialize(HostStream(bytes), name);
  ASSERT_TRUE(back);
  const auto definition = Hold(back->GetDefinition());
  ASSERT_TRUE(definition);
  {
    const auto target = Create("target.zip", "target", /*embed files and everything*/ 65);
    auto id = Utf8("copied");
    EXPECT_TRUE(target->CopyAssetDefinition(definition.get(), &id));
    EXPECT_TRUE(Save(target));
  }
  // Every entry is searched, since the name under which such a file would be embedded is not what
  // matters here.
  for (const auto& [path, content] : test::ZipFiles(test::ReadFile(Path("target.zip")))) {
    EXPECT_NE(content, "secret bytes") << path;
  }
}

TEST_F(SerializerTest, WithNothingRegisteredTheStreamIsNotTouched) {
  test::ReportLog log;
  HostStream stream("as it was");
  const auto serializer = NewSerializer();
  auto name = Utf8();
  // A null asset is turned down with false and leaves nothing registered, so Serialize meets an
  // empty list: one warning, no write and no close.
  EXPECT_FALSE(serializer->RegisterAsset(nullptr, name));
  EXPECT_FALSE(serializer->Serialize(&stream));
  EXPECT_THAT(log.warnings(), ElementsAre("there is no asset registered"));
  EXPECT_EQ(stream.bytes, "as it was");
  EXPECT_EQ(stream.times_closed, 0);
}

TEST_F(SerializerTest, ACycleIsRefusedAndTheStreamKeepsItsPackage) {
  const auto first = NewInstance("TexturedSchema");
  const auto second = NewInstance("TexturedSchema");
  const auto serializer = NewSerializer();
  Register(serializer, first);
  // Taken before the two instances are connected, so the stream holds a good package that the
  // refused run must not disturb.
  const std::string before = Serialized(serializer);
  ASSERT_TRUE(test::Connect(first, "diffuse", second) && test::Connect(second, "diffuse", first));

  HostStream stream(before);
  EXPECT_FALSE(serializer->Serialize(&stream));
  EXPECT_EQ(stream.bytes, before);
  // Undoes one of the two links, so that the instances no longer refer to each other when their
  // handles are released.
  test::PropertyOf(second, "diffuse").DisconnectAsset(first.get());
}

TEST_F(SerializerTest, AStreamThatFailsThrowsAndTheSerializerGoesOn) {
  const auto material = NewInstance();
  const auto serializer = NewSerializer();
  const std::string name = Register(serializer, material);
  HostStream closed;
  closed.open = false;
  HostStream full;
  full.fails_at = 100;
  HostStream foreign("not a package");

  // The cast gives all four list elements one type. With a bare nullptr the element type of the
  // list could not be deduced.
  for (HostStream* stream : {static_cast<HostStream*>(nullptr), &closed, &full, &foreign}) {
    EXPECT_THROW(serializer->Serialize(stream), std::exception);
  }
  // Bytes that are not a package are left as they were; they are not replaced by a new package.
  EXPECT_EQ(foreign.bytes, "not a package");
  // The same serializer and registration are used again after four exceptions, so a failed run
  // must not leave state that spoils the next.
  EXPECT_NE(Deserialize(HostStream(Serialized(serializer)), name), nullptr);
}

// Adds hand-built packages and a deserializer to the serializer fixture, so that reading is tested
// without the serializer's own output.
class DeserializerTest : public SerializerTest {
 protected:
  // `versions` becomes the whole text of the version table. It is empty by default, and such a
  // package still has to open.
  static std::string PackageWith(const test::StoredAssets& assets, std::string_view versions = "") {
    return test::BuildPackage(
        "lib",
        {{"AssetData/StreamVersionTable.inf", std::string(versions)},
         {"Schemas/CommonSchema.xml", std::string(test::kCommonSchemaXml)},
         {"Schemas/DemoSchema.xml", test::SchemaXml("DemoSchema", test::kDemoProperties)}},
        assets, PackageOf::kInstances);
  }

  // Values are given as the decoder spells them: texts in single quotes, numbers bare.
  static test::StoredValues Demo(const std::string& gloss) {
    return {{"BaseSchema", "'DemoSchema'"},
            {"(definition)", "'Oak'"},
            {"AssetLibID", "'home'"},
            {"gloss", gloss}};
  }

  Instance Get(std::string_view name) { return Hold(deserializer_->GetAsset(Utf8(name))); }

  HostStream first_{PackageWith({{"a", Demo("0.25")}, {"b", Demo("0.75")}})};
  HostStream second_;
  // Declared after the streams and so destroyed before them. Releasing the deserializer closes the
  // stream it has open, which therefore must still exist.
  test::Held<IAssetDeSerializer> deserializer_{manager().CreateAssetDeSerializer()};
};

TEST_F(DeserializerTest, ReadsAStreamThatWasMadeOutside) {
  EXPECT_EQ(Get("a"), nullptr);
  ASSERT_TRUE(deserializer_->Open(&first_, nullptr));
  const auto a = Get("a");
  const auto b = Get("b");
  EXPECT_EQ(test::GetScalar(a, "gloss"), 0.25);
  EXPECT_EQ(test::GetScalar(b, "gloss"), 0.75);
  EXPECT_EQ(test::GetText(a, "AssetLibID"), "home");
  EXPECT_EQ(DefinitionName(a), "Oak");
  // Both assets name the definition "Oak", and they must share one definition object, not get an
  // equal one each.
  EXPECT_EQ(Hold(a->GetDefinition()), Hold(b->GetDefinition()));
  EXPECT_EQ(Get("c"), nullptr);

  EXPECT_EQ(first_.times_closed, 0);
  // Reading leaves the stream open. It is the release of the deserializer that closes it, and once
  // only.
  deserializer_.reset();
  EXPECT_EQ(first_.times_closed, 1);
}

TEST_F(DeserializerTest, AnotherStreamTakesThePlaceOfTheFirst) {
  ASSERT_TRUE(deserializer_->Open(&first_, nullptr));
  // Kept across the change of streams: it must go on reading 0.25 when "a" of the new package
  // reads 1.0.
  const auto held = Get("a");
  second_.bytes = PackageWith({{"a", Demo("1.0")}});

  ASSERT_TRUE(deserializer_->Open(&second_, nullptr));

  EXPECT_EQ(first_.times_closed, 1);
  EXPECT_EQ(Get("b"), nullptr);
  EXPECT_EQ(test::GetScalar(Get("a"), "gloss"), 1.0);
  EXPECT_EQ(test::GetScalar(held, "gloss"), 0.25);
}

TEST_F(DeserializerTest, TheSameReaderIsReadAnewWithoutBeingClosed) {
  ASSERT_TRUE(deserializer_->Open(&first_, nullptr));
  // The longer name changes the size and layout of the package, so anything remembered from the
  // first reading would no longer fit.
  first_.bytes = PackageWith({{"another, with a longer name", Demo("1.0")}});

  ASSERT_TRUE(deserializer_->Open(&first_, nullptr));

  EXPECT_EQ(first_.times_closed, 0);
  EXPECT_NE(Get("another, with a longer name"), nullptr);
  // The same stream reports itself closed now, and a second Open on it must notice that.
  first_.open = false;
  EXPECT_FALSE(deserializer_->Open(&first_, nullptr));
}

TEST_F(DeserializerTest, AFailedOpenIsSilentAndForgetsTheEarlierPackage) {
  HostStream closed(first_.bytes);
  closed.open = false;
  HostStream stalling(first_.bytes);
  stalling.fails_at = stalling.bytes.size() / 2;
  const std::map<std::string, HostStream> streams = {
      {"closed", closed},
      {"stalling", stalling},
      {"empty", HostStream()},
      {"no zip", HostStream("some text")},
      {"no library", HostStream(test::MakeZipOf({{"a/b", "c"}}))},
      {"newer", HostStream(PackageWith({}, "AssetTableOfContents:4.0"))},
  };
  test::ReportLog log;
  for (const auto& [fault, stream] : streams) {
    // Each round first opens a good package, in which "a" exists. Only so does the null after the
    // failed Open show that the earlier package was dropped.
    ASSERT_TRUE(deserializer_->Open(&first_, nullptr));
    second_ = stream;
    EXPECT_FALSE(deserializer_->Open(&second_, nullptr)) << fault;
    EXPECT_EQ(Get("a"), nullptr) << fault;
  }
  EXPECT_FALSE(deserializer_->Open(nullptr, nullptr));
  EXPECT_THAT(log.errors(), IsEmpty());
  EXPECT_THAT(log.warnings(), IsEmpty());
}

TEST_F(DeserializerTest, AnAssetWhoseSchemaIsMissingIsNotHandedOut) {
  auto files = test::ZipFiles(first_.bytes);
  // Checks that the schema really was in the package under this path; otherwise the test would
  // pass on an unspoiled file. Open still succeeds without the schema, and the lack shows only
  // when the asset is asked for.
  ASSERT_EQ(files.erase("lib/Schemas/DemoSchema.xml"), 1u);
  second_.bytes = test::MakeZipOf(files);
  ASSERT_TRUE(deserializer_->Open(&second_, nullptr));
  EXPECT_EQ(Get("a"), nullptr);
}

}  // namespace
}  // namespace quorvane::platform::assets
