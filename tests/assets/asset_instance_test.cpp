#include "calyxon4/assets/asset_instance.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/schema_fixture.h"
#include "calyxon4/services/xml_text.h"

namespace test {
namespace {

using testing::ElementsAre;

constexpr std::string_view kNodeProperties = R"(
  <Float id="gloss"/><Float id="secret" public="false"/><String id="swatch"/>
  <Reference id="next" allowconnectedassets="single"/><Reference id="other" allowconnectedassets="single"/>
  <ui id="AdvancedUIDefinition" val="ui\advanced.xml"/>
  <implementation id="ImplementationGeneric" val=""/><implementation id="ImplementationHLSL" val="shaders\a.xml"/>)";

struct Recorder final : assets::IAssetObserver {
  void OnPropertyValueChanged(IProperty* property) override {
    Note("value " + TextOf(property, &IProperty::GetName));
  }
  void OnPropertyConnectionsChanged(IProperty* property) override {
    Note("links " + TextOf(property, &IProperty::GetName));
  }
  void OnMetadataChanged() override { Note("metadata"); }

  void Note(std::string event) {
    events.push_back(std::move(event));
    if (reaction) reaction();
  }

  std::vector<std::string> events;
  std::function<void()> reaction;
};

class AssetInstanceTest : public SchemaTest {
 protected:
  AssetInstanceTest() {
    LoadSchema("NodeSchema", kNodeProperties);
    node_ = NewNode();
  }

  Held<IAssetInstance> NewNode() { return NewInstance("NodeSchema"); }

  /// `count` nodes, each connected twice to the next.
  std::vector<Held<IAssetInstance>> NewLadder(std::size_t count) {
    std::vector<Held<IAssetInstance>> nodes(count);
    for (std::size_t i = 0; i < count; ++i) {
      nodes[i] = NewNode();
      if (i == 0) continue;
      EXPECT_TRUE(Connect(nodes[i - 1], "next", nodes[i]) && Connect(nodes[i - 1], "other", nodes[i]));
    }
    return nodes;
  }

  /// What an indexed getter of the node answers, or "false".
  std::string At(auto getter, std::uint64_t index, const auto&... locale) {
    auto text = Utf8();
    return ((*node_).*getter)(index, text, locale...) ? text.toUTF8() : "false";
  }

  Held<IAssetInstance> node_;
};

TEST_F(AssetInstanceTest, ObserversHearEachChangeOnce) {
  Recorder observer;
  EXPECT_FALSE(node_->AddObserver(nullptr));
  EXPECT_TRUE(node_->AddObserver(&observer));
  EXPECT_FALSE(node_->AddObserver(&observer));
  SetScalar(node_, "gloss", 1);
  SetScalar(node_, "secret", 1);
  SetBoolean(node_, "Hidden", true);
  Connect(node_, "next", NewNode());
  node_->SetUIName(Utf8("Red"));
  node_->AddKeyword(Utf8("a"));
  node_->AddKeyword(Utf8("a"));
  node_->RemoveKeyword(0);
  SetScalar(Hold(node_->Clone()), "gloss", 2);

  EXPECT_TRUE(node_->RemoveObserver(&observer));
  EXPECT_FALSE(node_->RemoveObserver(&observer));
  SetScalar(node_, "gloss", 3);
  EXPECT_THAT(observer.events,
              ElementsAre("value gloss", "value Hidden", "links next", "metadata", "metadata", "metadata"));
  EXPECT_EQ(TakeReports(), "Observer already exists.; Observer does not exist.");
}

TEST_F(AssetInstanceTest, AnObserverMayChangeTheAudienceAndReleaseTheInstance) {
  Recorder first;
  Recorder removed;
  Recorder last;
  Recorder added;
  for (Recorder* observer : {&first, &removed, &last}) node_->AddObserver(observer);
  IAssetInstance* const node = node_.get();
  first.reaction = [&] {
    node->RemoveObserver(&first);
    node->RemoveObserver(&removed);
    node->AddObserver(&added);
    node_.reset();
  };

  EXPECT_TRUE(SetScalar(node, "gloss", 1));
  EXPECT_THAT(first.events, ElementsAre("value gloss"));
  EXPECT_THAT(last.events, ElementsAre("value gloss"));
  EXPECT_TRUE(removed.events.empty() && added.events.empty());
}

TEST_F(AssetInstanceTest, KeywordsAndCategoriesAreListsWithoutRepeats) {
  for (const char* text : {"a", "b", "c"}) EXPECT_TRUE(node_->AddKeyword(Utf8(text)));
  EXPECT_TRUE(node_->AddCategory(Utf8("a")));
  EXPECT_FALSE(node_->AddKeyword(Utf8("b")) || node_->AddCategory(Utf8("a")));
  EXPECT_TRUE(node_->RemoveKeyword(1));
  EXPECT_EQ(node_->GetKeywordCount(), 2u);
  EXPECT_EQ(At(&IAssetInstance::GetKeyword, 1, Utf8()), "c");
  EXPECT_EQ(At(&IAssetInstance::GetCategory, 0, Utf8()), "a");
  EXPECT_TRUE(node_->RemoveCategory(0));
  EXPECT_EQ(TakeReports(), "");

  EXPECT_FALSE(node_->RemoveKeyword(2));
  EXPECT_EQ(At(&IAssetInstance::GetCategory, 0, Utf8()), "false");
  EXPECT_EQ(TakeReports(), "Index is out of bound.; Index is out of bound.");
}

TEST_F(AssetInstanceTest, EmptyMetadataIsRefusedOrReported) {
  auto text = Utf8("stale");
  EXPECT_FALSE(node_->SetUIName(Utf8()) || node_->AddKeyword(Utf8()) || node_->AddCategory(Utf8()));
  EXPECT_FALSE(node_->SetVersionGUID(Utf8()) || node_->GetSwatch(text));
  EXPECT_TRUE(node_->SetDescription(Utf8()) && node_->SetSwatch(Utf8()));
  node_->GetDescription(text, Utf8());
  EXPECT_EQ(text, "");
  EXPECT_EQ(TakeReports(),
            "Can't set UI Name, the Name's empty; Can't add localized keyword, the keword is empty.; "
            "Can't add localized category, the category is empty.; No desctiption property on this asset.");
}

TEST_F(AssetInstanceTest, OnlyTheFirstThumbnailCounts) {
  EXPECT_FALSE(node_->SetThumbnail(Utf8("Thumbnail"), Utf8("a.png")));
  EXPECT_TRUE(node_->SetThumbnail(Utf8("thumbnail"), Utf8("a.png")));
  EXPECT_THAT(GetTexts(node_, "thumbnail"), ElementsAre("a.png"));

  SetTexts(node_, "thumbnail", {"", "b.png"});
  EXPECT_EQ(node_->GetThumbnailCount(), 0u);
  EXPECT_TRUE(node_->SetThumbnail(Utf8("thumbnail"), Utf8(R"(Mats\a.png)")));
  EXPECT_THAT(GetTexts(node_, "thumbnail"), ElementsAre(R"(Mats\a.png)", "b.png"));
  EXPECT_EQ(At(&IAssetInstance::GetThumbnailName, 0), "thumbnail");
  EXPECT_EQ(At(&IAssetInstance::GetThumbnailPath, 0), "Mats/a.png");
  EXPECT_EQ(At(&IAssetInstance::GetThumbnailPath, 1), "false");
  EXPECT_FALSE(node_->RemoveThumbnail(1));
  EXPECT_TRUE(node_->RemoveThumbnail(0));
  EXPECT_EQ(At(&IAssetInstance::GetThumbnailPath, 0), "b.png");
}

TEST_F(AssetInstanceTest, ListsItsUserInterfacesAndImplementations) {
  EXPECT_EQ(At(&IAssetInstance::GetUIDefinitionName, 1), "AdvancedUIDefinition");
  EXPECT_EQ(At(&IAssetInstance::GetUIDefinitionPath, 0), "");
  EXPECT_EQ(At(&IAssetInstance::GetUIDefinitionPath, 1), "ui/advanced.xml");
  EXPECT_EQ(node_->GetImplementationCount(), 2u);
  EXPECT_EQ(At(&IAssetInstance::GetImplementationIdentifier, 0), "ImplementationHLSL");
  EXPECT_EQ(At(&IAssetInstance::GetImplementationIdentifier, 1), "ImplementationGeneric");
  EXPECT_EQ(At(&IAssetInstance::GetImplementationURI, 0), "shaders/a.xml");
  for (const auto getter :
       {&IAssetInstance::GetUIDefinitionName, &IAssetInstance::GetUIDefinitionPath,
        &IAssetInstance::GetImplementationIdentifier, &IAssetInstance::GetImplementationURI}) {
    EXPECT_EQ(At(getter, 2), "false");
    EXPECT_EQ(TakeReports(), "Index is out of bound.");
  }
}

TEST_F(AssetInstanceTest, TextsAreTranslatedByTheLibraryItFirstNamed) {
  for (const auto& [library, message] : {std::pair("a.zip", "Rot"), std::pair("b.zip", "Rubin")}) {
    manager()
        .GetILocalizationManager()
        .CreateILocalization(Utf8("DEU"), Utf8(Path(library)))
        .AddLocalizedMessage(Utf8(message), Utf8("Red"));
  }
  node_->AddKeyword(Utf8("Red"));
  SetText(node_, "AssetLibID", Path("b.zip"));
  EXPECT_EQ(At(&IAssetInstance::GetKeyword, 0, Utf8("DEU")), "Rubin");
  EXPECT_EQ(At(&IAssetInstance::GetKeyword, 0, Utf8()), "Red");
  SetText(node_, "AssetLibID", Path("a.zip"));
  EXPECT_EQ(At(&IAssetInstance::GetKeyword, 0, Utf8("DEU")), "Rubin");
}

TEST_F(AssetInstanceTest, AnEmptyVersionGuidEqualsNoOther) {
  const auto other = NewNode();
  SetScalar(other, "gloss", 1);
  EXPECT_TRUE(node_->IsEqual(other.get(), false, false, true));
  other->NewVersionGUID();
  EXPECT_FALSE(node_->IsEqual(other.get(), false, false, true));
  EXPECT_TRUE(node_->SetVersionGUID(Utf8(TextOf(other, &IAssetInstance::GetVersionGUID))));
  EXPECT_TRUE(node_->IsEqual(other.get(), false, false, true));

  SetText(node_, "VersionGUID", "");
  EXPECT_FALSE(node_->IsEqual(Hold(node_->Clone()).get(), false, false, true));
  EXPECT_TRUE(node_->IsEqual(node_.get(), false, false, true));
  EXPECT_EQ(GetText(node_, "VersionGUID"), "");
}

TEST_F(AssetInstanceTest, ACloneIsEqualUntilEitherChanges) {
  Connect(node_, "next", NewNode());
  const auto clone = Hold(node_->Clone());
  EXPECT_EQ(Hold(clone->GetDefinition()), Hold(node_->GetDefinition()));
  clone->NewVersionGUID();
  clone->SetThumbnail(Utf8("thumbnail"), Utf8("a.png"));
  SetInteger(clone, "revision", 7);
  EXPECT_TRUE(clone->RevisionEquals(7) && !node_->RevisionEquals(7));
  EXPECT_TRUE(node_->IsEqual(clone.get(), true, false, false));

  SetScalar(Connected(clone, "next"), "secret", 1);
  EXPECT_FALSE(node_->IsEqual(clone.get(), true, false, false));
  EXPECT_TRUE(node_->IsEqual(clone.get(), true, true, false));
  EXPECT_TRUE(node_->IsEqual(clone.get(), false, false, false));

  clone->SetUIName(Utf8("Red"));
  EXPECT_FALSE(node_->IsEqual(clone.get(), false, true, false));
  EXPECT_FALSE(node_->IsEqual(nullptr, false, false, false));
}

TEST_F(AssetInstanceTest, OtherSchemasAndOtherConnectionsAreUnequal) {
  LoadSchema("TwinSchema", kNodeProperties, "CommonSchema", "texture");
  const auto twin = NewInstance("TwinSchema");
  EXPECT_FALSE(node_->IsEqual(twin.get(), false, false, false));

  const auto other = NewNode();
  Connect(other, "next", twin);
  EXPECT_FALSE(node_->IsEqual(other.get(), true, false, false));
  Connect(node_, "next", NewNode());
  EXPECT_FALSE(node_->IsEqual(other.get(), true, false, false));
}

TEST_F(AssetInstanceTest, ComparesLongSharedAndCyclicConnections) {
  const auto ours = NewLadder(300);
  const auto theirs = NewLadder(300);
  Connect(ours.back(), "next", ours.front());
  Connect(theirs.back(), "next", theirs.front());
  EXPECT_TRUE(ours.front()->IsEqual(theirs.front().get(), true, false, false));
  SetScalar(theirs.back(), "gloss", 1);
  EXPECT_FALSE(ours.front()->IsEqual(theirs.front().get(), true, false, false));
  EXPECT_FALSE(ours.front()->Clone());
}

TEST_F(AssetInstanceTest, ADeferredActionRunsOnceAndAMissingBaseOrSchemaGivesNull) {
  auto& node = dynamic_cast<assets::AssetInstance&>(*node_);
  int runs = 0;
  node.SetDeferredAction([&] {
    ++runs;
    node.SetBase(nullptr);
  });
  EXPECT_FALSE(node_->GetDefinition() || node_->GetDefinition());
  EXPECT_EQ(runs, 1);

  node.set_schema(nullptr);
  EXPECT_FALSE(node_->FindProperty(Utf8("unknown")) || node_->GetSchema() ||
               node_->IsOfSchema(Utf8("NodeSchema")));
}

class ImplementationDescriptionTest : public AssetInstanceTest {
 protected:
  ImplementationDescriptionTest() { manager().GetPathResolver()->AddSearchPath(Utf8(folder_.path())); }

  /// The answer and both outputs, which start as "?".
  std::string Parse(std::string_view implementation = "ImplementationHLSL") {
    auto val = Utf8("?");
    auto tag = Utf8("?");
    const bool found = node_->ParseImplementation(Utf8(implementation), val, tag);
    return (found ? "true," : "false,") + val.toUTF8() + "," + tag.toUTF8();
  }
};

constexpr std::pair<std::string_view, std::string_view> kDescriptions[] = {
    {R"(<a><desc val="0"/><bindings target="shader"><b><desc val="v" tag="t"/></b><desc val="2"/></bindings></a>)",
     "true,v,t"},
    {R"(<bindings target="shader"><desc val="v"/></bindings>)", "true,v,"},
    {R"(<bindings target="shader"><bindings><desc tag="t"/></bindings></bindings>)", "true,,t"},
    {R"(<bindings target="shader"><bindings/><desc val="v"/></bindings>)", "false,,"},
    {R"(<bindings target="Shader"><desc val="v"/></bindings>)", "false,,"},
};

TEST_F(ImplementationDescriptionTest, AnswersTheFirstShaderBinding) {
  for (const auto& [xml, answer] : kDescriptions) {
    folder_.Write("shaders/a.xml", xml);
    EXPECT_EQ(Parse(), answer) << xml;
  }
}

TEST_F(ImplementationDescriptionTest, WithoutAFileTheOutputsStayAndAMalformedOneThrows) {
  EXPECT_EQ(Parse(), "false,?,?");
  EXPECT_EQ(Parse("ImplementationGeneric"), "false,?,?");
  folder_.Write("ui/advanced.xml", kDescriptions[0].first);
  EXPECT_EQ(Parse("AdvancedUIDefinition"), "false,?,?");

  folder_.Write("shaders/a.xml", R"(<bindings target="shader"><desc val="v"/>)");
  EXPECT_THROW(Parse(), assets::xml_malformed_ex);
}

}  // namespace
}  // namespace test
