#include <functional>

#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/texts_from_file.h"
#include "calyxon4/properties/value_classes.h"
#include "properties/property_fixture.h"

namespace quorvane::platform::assets {
namespace {

using testing::ElementsAre;

class TextureUri : public PropertyTest {
 protected:
  DetachedProperty New(ValueClass value_class, const std::vector<rux::string>& paths) {
    DetachedProperty property(*this, value_class, "p", "", PropertyFlags::None);
    property->SetElements<rux::string>(paths);
    return property;
  }

  DetachedProperty NewTexture(const std::vector<rux::string>& paths) {
    return New(ValueClass::kTextureURIValue, paths);
  }
};

TEST_F(TextureUri, PathKindsFollowTheNumberedFolders) {
  const struct {
    const char* path;
    std::uint32_t of_uri;
    std::uint32_t of_texture;
  } cases[] = {
      {"1/Mats/a.png", 0, 0},
      {"4/Mats/a.png", 3, 3},
      {"5/Mats/a.png", 4, 4},
      {"3/Other/a.png", 2, 4},
      {"12/Mats/a.png", 4, 4},
      {"", 4, 4},
      {"Environments/SunAndSky/Presets/3/sky.exr", 4, 0},
      {"Environments/SunAndSky/Presets/5/sky.exr", 4, 2},
      {"Environments/SunAndSky/Presets/2/sky.exr", 4, 4},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    std::uint32_t kind = 99;
    EXPECT_EQ(New(ValueClass::kUriList, {row.path})->As<UriList>()->GetPathKind(kind, 0), row.of_uri != 4);
    EXPECT_EQ(kind, row.of_uri);
    EXPECT_EQ(NewTexture({row.path})->As<TextureURIValue>()->GetPathKind(kind, 0), row.of_texture != 4);
    EXPECT_EQ(kind, row.of_texture);
  }
}

TEST_F(TextureUri, ResolvesByPrefixButIsStorableByNameOnlyFromTheExactFolders) {
  texture_root_ = "/opt/textures/";
  const struct {
    std::vector<rux::string> paths;
    std::optional<std::string_view> name;
    bool storable = false;
  } cases[] = {
      {{"1/Mats/a.png", "2/Mats/a.png", "/opt/textures/5/Mats/a.png"}, "a.png", true},
      {{"Environments/SunAndSky/Presets/1/a.exr", "/opt/textures/Environments/SunAndSky/Presets/2/a.exr"},
       "a.exr",
       true},
      {{"1\\Mats\\a.png"}, "1\\Mats\\a.png", true},
      {{"1/Mats\\a.png"}, "Mats\\a.png"},
      {{"1/Mats/a.png", "2/Mats/sub/a.png"}, "a.png"},
      {{"1/Matsx/a.png"}, "a.png"},
      {{"Environments/SunAndSky/Presets/12/a.exr"}, "a.exr"},
      {{"1/Mats/a.png", "2/Mats/b.png"}, std::nullopt},
      {{"6/Mats/a.png"}, std::nullopt},
      {{"/opt/textures2/1/Mats/a.png"}, std::nullopt},
      {{"a.png"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.paths));
    const DetachedProperty property = NewTexture(row.paths);
    const TextureURIValue& texture = *property->As<TextureURIValue>();
    UTF8String name("untouched");
    EXPECT_EQ(texture.GetFileName(name), row.name.has_value());
    EXPECT_EQ(name.view(), row.name.value_or("untouched"));
    EXPECT_EQ(texture.StorableFileName(), row.storable ? row.name : std::nullopt);
  }
}

TEST_F(TextureUri, AVerdictLastsUntilThePathsAreWritten) {
  const DetachedProperty property = NewTexture({"/moved/1/Mats/a.png"});
  TextureURIValue& texture = *property->As<TextureURIValue>();
  EXPECT_FALSE(texture.Resolve());
  texture_root_ = "/moved";
  EXPECT_FALSE(texture.Resolve());
  texture.Set(UTF8String("/moved/1/Mats/a.png"), 0);
  EXPECT_TRUE(texture.Resolve());

  texture.Elements<rux::string>()[0] = "/home/a.png";
  EXPECT_FALSE(texture.Resolve());
  ASSERT_TRUE(CopyProperty(&*NewTexture({"1/Mats/a.png"}), &texture));
  EXPECT_TRUE(texture.Resolve());
  texture.Data<torvek::Array>()->clear();
  EXPECT_EQ(texture.FileName(), std::nullopt);
}

TEST_F(TextureUri, AFileNameIsLookedForOncePerProcess) {
  installed_textures_["found once.png"] = {"1/Mats/found once.png", "2/Mats/found once.png"};
  const DetachedProperty property = NewTexture({"a", "b", "c"});
  TextureURIValue& texture = *property->As<TextureURIValue>();
  for (int round = 0; round < 2; ++round) {
    texture.SetFileName(UTF8String("found once.png"));
    EXPECT_THAT(texture.Elements<rux::string>(),
                ElementsAre("1/Mats/found once.png", "2/Mats/found once.png"));
    EXPECT_TRUE(texture.Resolve());
    texture.SetFileName(UTF8String("missed once.png"));
    EXPECT_THAT(texture.Elements<rux::string>(), ElementsAre("missed once.png"));
    EXPECT_FALSE(texture.Resolve());
    installed_textures_ = {{"missed once.png", {"1/Mats/missed once.png"}}};
  }
}

/// For each element, '+' if it holds what a file gave, else '-'.
std::string FromFile(const PropertyBase& property) {
  const std::span<const rux::string> texts = property.Items<rux::string>();
  std::string marks;
  for (std::size_t i = 0; i < texts.size(); ++i)
    marks += TextsFromFileOf(property)->IsFromFile(texts, i) ? '+' : '-';
  return marks;
}

TEST_F(TextureUri, TextsThatAFileGaveStayItsUntilTheyAreSetOrChangedToOthers) {
  for (const ValueClass value_class : {ValueClass::kUriList, ValueClass::kTextureURIValue}) {
    SCOPED_TRACE(static_cast<int>(value_class));
    const DetachedProperty read = New(value_class, {"a.png", "b.png", "c.png"});
    NoteTextsAsRead(*read);
    PropertyGroup copies;
    const PropertyBase& copy = copies.Set("p", read->record()).property();

    read->As<IProperty::IStringValue>()->Set(UTF8String("e.png"), 1);
    read->Elements<rux::string>()[2] = "d.png";
    EXPECT_EQ(FromFile(*read), "+--");
    // A text that the file gave stays its choice wherever it stands, also where it is set again.
    read->As<IProperty::IStringValue>()->Set(UTF8String("c.png"), 1);
    EXPECT_EQ(FromFile(*read), "++-");
    read->As<IProperty::IStringValue>()->Set(UTF8String("e.png"), 1);
    EXPECT_EQ(FromFile(copy), "+++");
    const DetachedProperty copied = New(value_class, {"x.png"});
    ASSERT_TRUE(CopyProperty(&*read, &*copied));
    EXPECT_EQ(FromFile(*copied), "+--");
    ASSERT_TRUE(CopyProperty(&*New(value_class, {"a.png"}), &*copied));
    EXPECT_EQ(FromFile(*copied), "-");
  }

  DetachedProperty single(*this, ValueClass::kUriValue, "p", "", PropertyFlags::None);
  single->SetData(rux::string("a.png"));
  NoteTextsAsRead(*single);
  EXPECT_EQ(FromFile(*single), "+");
  DetachedProperty text(*this, ValueClass::kStringValue, "p", "", PropertyFlags::None);
  EXPECT_EQ(TextsFromFileOf(*text), nullptr);
}

TEST_F(TextureUri, ATextureReadByItsNameKeepsItUntilItsPathsAreSetOrChanged) {
  const struct {
    const char* change;
    std::function<void(TextureURIValue&)> make;
    bool kept;
  } cases[] = {
      {"none", [](TextureURIValue&) {}, true},
      {"Set", [](TextureURIValue& texture) { texture.Set(UTF8String("read by name.png"), 0); }, false},
      {"SetFileName", [](TextureURIValue& texture) { texture.SetFileName(UTF8String("read by name.png")); },
       false},
      {"SetDimension", [](TextureURIValue& texture) { texture.SetDimension(2); }, false},
      {"a write", [](TextureURIValue& texture) { texture.Elements<rux::string>()[0] = "other.png"; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    const DetachedProperty property = NewTexture({});
    TextureURIValue& texture = *property->As<TextureURIValue>();
    // No texture library has the file, which the name alone then stands for.
    texture.ReadFileName("read by name.png");
    EXPECT_FALSE(texture.Resolve());
    c.make(texture);
    PropertyGroup copies;
    const PropertyBase& copy = copies.Set("image", property->record()).property();
    const std::optional<std::string_view> expected =
        c.kept ? std::optional<std::string_view>("read by name.png") : std::nullopt;
    EXPECT_EQ(copy.As<TextureURIValue>()->StorableFileName(), expected);
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
