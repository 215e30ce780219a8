/*
 * Tests how schemas become registered with the manager, whether they come from a path, a name, a
 * stream or a call. A schema joins the registered ones once its base is known; until then it is
 * parked, or held in a batch loader that passes its schemas on with Commit. Many tests build the
 * chain "CommonSchema", "Middle", "Leaf" and compare it through RegisteredIds and
 * ExpectCompleteChain. Others cover cycles, unreadable documents, conflicting definitions and the
 * lifetime of instances whose loader is gone.
 */
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets/schema_fixture.h"
#include "calyxon4/services/xml_text.h"
#include "rux/common/scope_exit.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SchemaManagerTest : public SchemaTest {
 protected:
  /// Writes `id`.xml, whose "Base" names `base` and the file of that name.
  std::string WriteSchema(const std::string& id, const std::string& base, std::string_view properties = "") {
    // WriteSchema("Hen", "Egg") writes Hen.xml, which names Egg.xml as the file of its base. That
    // file need not exist yet, which lets tests build cycles and chains with a missing end.
    return folder_.Write(
        id + ".xml", Replaced(SchemaXml(id, properties, base), "<Base", "<Base file=\"" + base + ".xml\""));
  }

  // The two ways of loading fail differently. By path, malformed XML throws and a schema that
  // still lacks its base is returned; by name, both cases give null.
  IAssetSchema* LoadFile(std::string_view path) { return manager().LoadSchemaFile(Utf8(path)); }
  IAssetSchema* LoadByName(std::string_view name) {
    return manager().LoadSchema(Utf8(name), Utf8(folder_.path()));
  }

  IAssetSchema* CreateSchema(std::string_view id, std::string_view type, IAssetSchema* base = nullptr) {
    return manager().CreateSchema(Utf8(id), Utf8(), Utf8(), Utf8(type), base);
  }

  std::vector<std::string> RegisteredIds() {
    std::vector<std::string> ids;
    // The number of identifiers found so far is also the next index, so the loop ends at the first
    // index without a schema.
    while (IAssetSchema* schema = manager().GetSchema(ids.size())) {
      ids.push_back(TextOf(schema, &IAssetSchema::GetId));
    }
    EXPECT_EQ(ids.size(), manager().GetSchemaCount());
    return ids;
  }

  void ExpectCompleteChain() {
    // The identifiers come in alphabetical order, not in the order of loading or of the chain.
    EXPECT_THAT(RegisteredIds(), ElementsAre("CommonSchema", "Leaf", "Middle"));
    IAssetSchema* leaf = Schema("Leaf");
    EXPECT_EQ(leaf->GetBaseSchema(), Schema("Middle"));
    // The alias is declared in "Middle" but leads to the "p" of "Leaf", hence 2 and not 1. The
    // flags 9 are Public (1) plus DefinitionIteratorData (8), and the 8 is inherited, as "Leaf"
    // does not state it.
    EXPECT_EQ(Describe(leaf, "alias"), "9 [2]");
    EXPECT_EQ(Describe(leaf, "revision"), "1 [1]");
    // An override replaces the entry of its base, so "p" must not appear twice.
    EXPECT_EQ(PropertyNames(leaf), PropertyNames(Schema("Middle")));
  }

  static constexpr std::string_view kMiddle =
      R"(<Integer id="p" definitionIteratorData="true" val="1"/><PropertyAlias alias="alias" id="p"/>)";
  static constexpr std::string_view kLeaf = R"(<Integer id="p" val="2"/>)";
  // Written when the fixture is constructed, so CommonSchema.xml is in the folder before a test
  // body runs.
  const std::string common_file_ = folder_.Write("CommonSchema.xml", kCommonSchemaXml);
};

TEST_F(SchemaManagerTest, ABatchGivesTheSameChainInAnyOrder) {
  std::array documents{std::string(kCommonSchemaXml), SchemaXml("Middle", kMiddle),
                       SchemaXml("Leaf", kLeaf, "Middle")};
  // next_permutation reaches all six orders only from the sorted one, and "found" turns false when
  // it wraps around.
  std::ranges::sort(documents);
  do {
    RestartManager();
    const Loader loader = NewLoader();
    for (const std::string& document : documents) EXPECT_TRUE(Feed(loader, document));
    // Feeding the loader must not touch the manager; registration waits for Commit.
    EXPECT_EQ(manager().GetSchemaCount(), 0u);
    EXPECT_TRUE(loader->Commit());
    ExpectCompleteChain();
  } while (std::ranges::next_permutation(documents).found);
}

TEST_F(SchemaManagerTest, AChainLoadsByNameAndByFileAlsoFromRelativePaths) {
  WriteSchema("Middle", "CommonSchema", kMiddle);
  const std::string leaf_file = WriteSchema("Leaf", "Middle", kLeaf);
  const auto previous = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is restored however the test ends.
  const rux::scope_exit restore([&] { std::filesystem::current_path(previous); });
  std::filesystem::current_path(folder_.path());

  for (const std::string& file : {leaf_file, std::string("Leaf.xml")}) {
    RestartManager();
    EXPECT_TRUE(LoadFile(file));
    ExpectCompleteChain();
  }
  // A trailing slash and a backslash as separator both have to work. The second path goes up one
  // level and back into the same folder.
  for (const std::string& folder :
       {folder_.path() + "/", "..\\" + std::filesystem::current_path().filename().string()}) {
    RestartManager();
    EXPECT_TRUE(manager().LoadSchema(Utf8("Leaf"), Utf8(folder)));
    ExpectCompleteChain();
  }
  EXPECT_EQ(TakeReports(), "");

  // Loading a registered schema again returns the existing one and leaves a report.
  EXPECT_EQ(LoadByName("Middle"), Schema("Middle"));
  EXPECT_EQ(TakeReports(), "Try to load a loaded schema.; Try to load a loaded schema.");
}

TEST_F(SchemaManagerTest, ASchemaIsParkedUntilItsBaseArrives) {
  IAssetSchema* leaf = LoadFile(folder_.Write("leaf", SchemaXml("Leaf", kLeaf, "Middle")));
  EXPECT_EQ(Schema("Leaf"), leaf);
  // A parked schema can be found by its identifier, but it is not listed and cannot be
  // instantiated.
  EXPECT_THAT(RegisteredIds(), ElementsAre());
  EXPECT_FALSE(manager().CreateAssetInstance(leaf, Utf8(), Utf8()));

  LoadFile(WriteSchema("Middle", "CommonSchema", kMiddle));
  ExpectCompleteChain();
  // Completing the chain keeps the object, so pointers the host got earlier stay valid.
  EXPECT_EQ(Schema("Leaf"), leaf);
}

TEST_F(SchemaManagerTest, ACreatedBaseIsNoticedAtTheNextLoadUnlessThatClosesACycle) {
  LoadFile(common_file_);
  LoadFile(WriteSchema("Waiting", "Created"));
  IAssetSchema* hen = LoadFile(WriteSchema("Hen", "Egg"));
  ASSERT_TRUE(CreateSchema("Created", "materialappearance"));
  // "Hen" is parked because it waits for "Egg", and "Egg" is now created on top of "Hen".
  ASSERT_TRUE(CreateSchema("Egg", "materialappearance", hen));
  EXPECT_THAT(RegisteredIds(), ElementsAre("CommonSchema", "Created", "Egg"));

  // Creating a schema does not wake the parked ones; the next load does. "Waiting" then joins,
  // while "Hen" stays out, since its base "Egg" derives from it.
  LoadFile(WriteSchema("Other", "CommonSchema"));
  EXPECT_THAT(RegisteredIds(), ElementsAre("CommonSchema", "Created", "Egg", "Other", "Waiting"));
  EXPECT_FALSE(hen->GetBaseSchema());
}

TEST_F(SchemaManagerTest, FilesThatNameEachOtherAsBaseStayParked) {
  WriteSchema("Self", "Self");
  WriteSchema("Hen", "Egg");
  WriteSchema("Egg", "Hen");
  for (const std::string name : {"Self", "Hen"}) {
    EXPECT_FALSE(LoadByName(name));
    EXPECT_TRUE(LoadFile(Path(name + ".xml")));
  }
  EXPECT_THAT(RegisteredIds(), ElementsAre());

  WriteSchema("Derived", "CommonSchema");
  // This overwrites the file of the fixture, so that "CommonSchema" and "Derived" name each other.
  // Here the cycle is resolved: "CommonSchema" ends up without a base and "Derived" keeps its own.
  folder_.Write("CommonSchema.xml",
                Replaced(kCommonSchemaXml, "<UID", R"(<Base val="Derived" file="Derived.xml"/><UID)"));
  EXPECT_FALSE(LoadFile(common_file_)->GetBaseSchema());
  EXPECT_EQ(Schema("Derived")->GetBaseSchema(), Schema("CommonSchema"));
}

TEST_F(SchemaManagerTest, AnEndlessChainOfFilesDoesNotExhaustTheStack) {
  constexpr int kLength = 3000;
  // Files 0.xml to 2999.xml each name the next one, and 3000.xml does not exist. The chain can
  // therefore not be completed, and loading by name gives null.
  for (int i = 0; i < kLength; ++i) WriteSchema(std::to_string(i), std::to_string(i + 1));
  EXPECT_TRUE(LoadFile(Path("0.xml")));
  EXPECT_FALSE(LoadByName("0"));
}

TEST_F(SchemaManagerTest, ABaseNameCannotLeadOutOfTheFolder) {
  // The two names in "UID" make this document one that is refused with a report. An empty log
  // below thus shows that the file was not even read.
  folder_.Write("outside.xml", "<AssetSchema><UID val=\"a,b\"/></AssetSchema>");
  for (const char* base : {"../outside", R"(..\\outside)"}) {
    // Without a restart, the "S" of the first round would still be known in the second.
    RestartManager();
    folder_.Write("inner/S.xml", SchemaXml("S", "", base));
    EXPECT_FALSE(manager().LoadSchema(Utf8("S"), Utf8(Path("inner"))));
    EXPECT_EQ(TakeReports(), "");
  }
}

TEST_F(SchemaManagerTest, OnlyLoadingByPathLetsMalformedXmlThrow) {
  const std::string broken = folder_.Write("Broken.xml", "<AssetSchema>");
  const std::string derived = WriteSchema("Derived", "Broken");
  EXPECT_THROW(LoadFile(broken), assets::xml_malformed_ex);
  // The derived file is well formed; the exception comes from the base that it pulls in.
  EXPECT_THROW(LoadFile(derived), assets::xml_malformed_ex);
  EXPECT_FALSE(LoadByName("Derived"));
  EXPECT_FALSE(Feed(NewLoader(), "<AssetSchema>"));
  EXPECT_FALSE(NewLoader()->LoadSchema(nullptr));
  EXPECT_FALSE(Feed(NewLoader(), R"(<Any><UID val="Baseless"/></Any>)"));
  EXPECT_FALSE(LoadFile(Path("missing.xml")));
  EXPECT_FALSE(LoadFile(folder_.path()));

  // With the base repaired, the same file loads, so the failed attempts left nothing behind that
  // blocks it.
  WriteSchema("Broken", "CommonSchema");
  EXPECT_TRUE(LoadFile(derived)->GetBaseSchema());
}

TEST_F(SchemaManagerTest, ADocumentWithoutIdentifierIsRefusedByEveryLoaderAndRegistersNothing) {
  LoadFile(common_file_);
  const struct {
    const char* name;
    const char* uid;
  } kDocuments[] = {
      {"no UID", ""},
      {"an empty UID", R"(<UID val=""/>)"},
      {"two names in UID", R"(<UID val="A,B"/>)"},
  };
  for (const auto& document : kDocuments) {
    SCOPED_TRACE(document.name);
    const std::string xml = std::string("<AssetSchema>") + document.uid +
                            R"(<Base val="CommonSchema"/><type val="materialappearance"/></AssetSchema>)";
    const std::string file = folder_.Write("Nameless.xml", xml);
    const std::string refused_file = R"(Cannot load a schema without "UID" from ")" + file + "\".";
    const Loader loader = NewLoader();
    // The loader gets one valid schema, so that Commit below has something to register beside the
    // refused documents.
    Feed(loader, kCommonSchemaXml);
    // The second attempt must fail in the same way as the first, which would not hold if a refused
    // document were remembered.
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_FALSE(Feed(loader, xml));
      EXPECT_THAT(TakeReports(), HasSubstr(R"(Cannot load a schema without "UID" from a stream.)"));
      EXPECT_FALSE(LoadFile(file));
      EXPECT_THAT(TakeReports(), HasSubstr(refused_file));
      EXPECT_FALSE(LoadByName("Nameless"));
      EXPECT_THAT(TakeReports(), HasSubstr(refused_file));
    }
    // A refused document does not count as waiting, or Commit would return false.
    EXPECT_TRUE(loader->Commit());
    EXPECT_FALSE(manager().FindSchema(Utf8()));
    EXPECT_THAT(RegisteredIds(), ElementsAre("CommonSchema"));
  }
}

TEST_F(SchemaManagerTest, AnOverrideTakesTheBasesFlagsAsFarAsTheySuitItsClass) {
  const std::string common = CommonWith(
      R"(<TextureURI id="single"/><TextureURI id="texture" local="true"/><Float id="list"/><URL id="moved" readonly="true"/>)");
  IAssetSchema* schema = Read(R"(<URL id="single" val="a"/><TextureURI id="texture" val="b"/>
    <Float id="list" public="false" allowmultiplevalues="true" val="1,2"/><URL id="moved" val="c"/>)",
                              common);
  // "single" changes from a texture to a plain URL and keeps just Public.
  EXPECT_EQ(Describe(schema, "single"), "1 [a]");
  // Hexadecimal 215 is 200 for TextureURI, 10 from the "local" of the base, 4 for several values
  // and 1 for Public.
  EXPECT_EQ(Describe(schema, "texture"), "215 [b]");
  // The base decides on Public, although the override says false; the 4 for several values is the
  // override's own.
  EXPECT_EQ(Describe(schema, "list"), "5 [1] [2]");
  EXPECT_EQ(Describe(schema, "moved"), "3 [c]");
  // The inherited read-only flag also keeps "moved" out of the group of instance properties.
  EXPECT_FALSE(Internal(schema).FindInGroup(assets::GroupId::kInstance, "moved"));
}

TEST_F(SchemaManagerTest, ACreatedSchemaNeedsABaseOfTheManagersOwnAndOfItsType) {
  EXPECT_FALSE(CreateSchema("Paint", "materialappearance"));
  LoadFile(common_file_);
  IAssetSchema* paint = CreateSchema("Paint", "materialappearance");
  ASSERT_TRUE(paint);
  EXPECT_EQ(Describe(paint, "BaseSchema"), "8 [CommonSchema]");
  EXPECT_EQ(Describe(paint, "SchemaVersion"), "2 [3]");

  // An identifier in use gives back the existing schema, even if another type is asked for.
  EXPECT_EQ(CreateSchema("Paint", "texture"), paint);
  EXPECT_FALSE(CreateSchema("Bitmap", "texture", paint));
  // This base belongs to a loader of Read, and the manager does not take it although it has the
  // same identifier as its own.
  EXPECT_FALSE(CreateSchema("Foreign", "materialappearance", Read("")->GetBaseSchema()));
  EXPECT_EQ(CreateSchema("Gloss", "materialappearance", paint)->GetBaseSchema(), paint);
}

TEST_F(SchemaManagerTest, ALoaderCommitsNothingWhileASchemaWaitsAndCanBeUsedAgain) {
  const Loader loader = NewLoader();
  EXPECT_TRUE(loader->Commit());
  Feed(loader, kCommonSchemaXml);
  Feed(loader, SchemaXml("Leaf", kLeaf, "Middle"));
  // One waiting schema holds back the whole batch, including "CommonSchema", which would be
  // complete. The loader keeps what it was fed, so adding "Middle" is enough for the next Commit.
  EXPECT_FALSE(loader->Commit());
  EXPECT_THAT(RegisteredIds(), ElementsAre());

  Feed(loader, SchemaXml("Middle", kMiddle));
  EXPECT_TRUE(loader->Commit());
  Feed(loader, kCommonSchemaXml);
  // "p" is text here but an integer in the registered "Middle", so the batch is refused and the
  // chain stays as it was.
  Feed(loader, SchemaXml("Middle", R"(<String id="p"/>)"));
  EXPECT_FALSE(loader->Commit());
  EXPECT_EQ(TakeReports(), "");
  ExpectCompleteChain();
}

TEST_F(SchemaManagerTest, AnInstanceOfALoadersSchemaCanBeReleasedAfterTheLoader) {
  Loader loader = NewLoader();
  const auto instantiate = [&](std::string_view properties, std::string_view name) {
    Feed(loader, kCommonSchemaXml);
    return Hold(
        manager().CreateAssetInstance(Feed(loader, SchemaXml("DemoSchema", properties)), Utf8(), Utf8(name)));
  };
  const auto committed = instantiate("", "");
  const auto named = instantiate("", "Named");
  EXPECT_TRUE(loader->Commit());
  const auto released = instantiate(kDemoProperties, "");
  EXPECT_EQ(GetScalar(released, "gloss"), 0.5);
  // As the first local variable, the loader would be destroyed last. Resetting it here makes the
  // instances outlive it, and they are released when the test ends.
  loader.reset();
}

TEST_F(SchemaManagerTest, AnInstanceOfALoadersSchemaWorksOnAsBeforeWhenTheLoaderLetsGo) {
  // The manager's "Middle" has an alias that the loader's lacks, and keeps it when the loader's is merged in.
  LoadSchema("Middle", std::string(kMiddle) + R"(<PropertyAlias alias="global" id="p"/>)");
  const struct {
    const char* name;
    bool commit;
    bool release;
  } kEnds[] = {
      {"commit", true, false},
      {"commit and release", true, true},
      {"release", false, true},
  };
  // The manager is not restarted between rounds, so the later ones meet the "Leaf" that the first
  // Commit registered.
  for (const auto& end : kEnds) {
    SCOPED_TRACE(end.name);
    Loader loader = NewLoader();
    Feed(loader, kCommonSchemaXml);
    Feed(loader, SchemaXml("Middle", kMiddle));
    IAssetSchema* leaf = Feed(loader, SchemaXml("Leaf", kLeaf, "Middle"));
    // The instance is made before Commit, so it starts on the loader's schema and has to cope with
    // the change below.
    const auto instance = Hold(Required(manager().CreateAssetInstance(leaf, Utf8(), Utf8()), "an instance"));
    if (end.commit) {
      ASSERT_TRUE(loader->Commit());
    }
    if (end.release) loader.reset();

    // A name that is found nowhere makes the lookup go through the whole chain, so each level has
    // to be alive still.
    EXPECT_FALSE(instance->FindProperty(Utf8("missing")));
    EXPECT_FALSE(instance->FindProperty(Utf8("global")));
    EXPECT_EQ(GetInteger(instance, "alias"), 2);
    for (const char* id : {"Leaf", "Middle", "CommonSchema"}) {
      EXPECT_TRUE(instance->IsOfSchema(Utf8(id))) << id;
    }
    EXPECT_FALSE(instance->IsOfSchema(Utf8("Other")));
    EXPECT_EQ(TextOf(instance->GetSchema(), &IAssetSchema::GetId), "Leaf");

    // Cloning and getting the definition need the schema too, and must work after the loader has
    // let go.
    const auto clone = Hold(Required(instance->Clone(), "a clone"));
    EXPECT_EQ(GetInteger(clone, "alias"), 2);
    EXPECT_EQ(GetInteger(Hold(instance->GetDefinition()), "alias"), 2);
  }
}

}  // namespace
}  // namespace test
