#include "calyxon4/properties/value_classes.h"

#include <array>
#include <cmath>
#include <utility>

#include "helpers/bytes.h"
#include "helpers/files.h"
#include "properties/property_fixture.h"
#include "rux/common/archive/memory.h"

namespace quorvane::platform::assets {
namespace {

using enum ValueClass;
using test::Counted;
using test::F64;
using test::U32;
using testing::ElementsAre;
using testing::IsEmpty;
using Type = PropertyValueType;
using Value = IProperty::IValue;

std::string Zeros(std::size_t doubles) { return std::string(8 * doubles, '\0'); }

template <class I>
I& Cast(Value& value) {
  return dynamic_cast<I&>(value);
}

/// Sets one element to the sample of its type, and answers whether that was accepted and reads back.
bool SetSample(Value& value, std::uint64_t index) {
  const auto number = [&](auto& typed, auto sample) {
    return typed.Set(sample, index) && typed.Get(index) == sample;
  };
  switch (value.GetType()) {
    case Type::Boolean: return number(Cast<IProperty::IBooleanValue>(value), true);
    case Type::Integer:
    case Type::Choice: return number(Cast<IProperty::IIntegerValue>(value), 7);
    case Type::Scalar: return number(Cast<IProperty::IScalarValue>(value), 1.5);
    case Type::Binary: return Cast<IProperty::IBinaryValue>(value).Set("ab", 2, index);
    case Type::Color: {
      auto& color = Cast<IProperty::IColorValue>(value);
      if (!color.Set(1, 0, 0.5, 0.25, index)) return false;
      std::array<double, 4> read{};
      color.Get(read[0], read[1], read[2], read[3], index);
      return read == std::array{1.0, 0.0, 0.5, color.HasAlpha() ? 0.25 : 1.0};
    }
    default: {
      auto& text = Cast<IProperty::IStringValue>(value);
      if (!text.Set(WideString(u"é"), index)) return false;
      UTF8String read;
      text.Get(read, index);
      return read == "é";
    }
  }
}

struct ClassCase {
  ValueClass value_class;
  const char* name;
  Type type;
  std::uint64_t dimension;  ///< 0 for a list.
  std::string saved;        ///< With the sample in its last element; a list has two.
};

const std::string kRgb = F64(1) + F64(0) + F64(0.5);
const std::string kText = Counted("é");
const std::string kTexts = U32(2) + U32(0) + kText;

const ClassCase kSettableClasses[] = {
    {kBinaryValue, "BinaryValue", Type::Binary, 1, Counted("ab")},
    {kBooleanValue, "BooleanValue", Type::Boolean, 1, "\x01"},
    {kChoiceValue, "ChoiceValue", Type::Choice, 1, U32(7)},
    {kChoiceListValue, "ChoiceListValue", Type::Choice, 0, U32(2) + U32(0) + U32(7)},
    {kColor3List, "Color3List", Type::Color, 0, U32(2) + Zeros(3) + kRgb},
    {kColor3Value, "Color3Value", Type::Color, 1, kRgb},
    {kColor4List, "Color4List", Type::Color, 0, U32(2) + Zeros(4) + kRgb + F64(0.25)},
    {kColor4Value, "Color4Value", Type::Color, 1, kRgb + F64(0.25)},
    {kDateTimeValue, "DateTimeValue", Type::DateTime, 1, kText},
    {kGeneralUnitsValue, "GeneralUnitsValue", Type::Scalar, 1, U32(0) + F64(1.5)},
    {kIntegerList, "IntegerList", Type::Integer, 0, U32(2) + U32(0) + U32(7)},
    {kIntegerValue, "IntegerValue", Type::Integer, 1, U32(7)},
    {kMatrix44Value, "Matrix44Value", Type::Scalar, 16, Zeros(15) + F64(1.5)},
    {kScalarList, "ScalarList", Type::Scalar, 0, U32(2) + Zeros(1) + F64(1.5)},
    {kScalarValue, "ScalarValue", Type::Scalar, 1, F64(1.5)},
    {kStringList, "StringList", Type::String, 0, kTexts},
    {kStringValue, "StringValue", Type::String, 1, kText},
    {kTextureURIValue, "TextureURIValue", Type::Uri, 0, kTexts},
    {kUriValue, "UriValue", Type::Uri, 1, kText},
    {kUriList, "UriList", Type::Uri, 0, kTexts},
    {kUuidValue, "UuidValue", Type::Uuid, 1, kText},
    {kVector3Value, "Vector3Value", Type::Scalar, 3, Zeros(2) + F64(1.5)},
    {kVector4Value, "Vector4Value", Type::Scalar, 4, Zeros(3) + F64(1.5)},
};

class ValueTest : public PropertyTest {
 protected:
  void TearDown() override {
    asset_ = nullptr;
    PropertyTest::TearDown();
  }

  PropertyBase& Observed(ValueClass value_class, std::string_view name = "p",
                         PropertyFlags flags = PropertyFlags::Public) {
    PropertyBase& property = Add(asset_, value_class, name, flags);
    property.set_owner(asset_.get());
    return property;
  }

  int TakeNotifications() { return std::exchange(Fake(asset_).value_changes, 0); }

  static std::string Saved(const PropertyBase& property) {
    rux::buffer bytes;
    rux::archive::buffer_out out(bytes);
    property.record().save(out);
    return std::string(rux::as_text(bytes));
  }

  void Load(PropertyBase& property, std::string_view bytes) {
    rux::archive::buffer_in in(rux::as_bytes(bytes));
    property.record().load(in, heap_, *rux::get_dummy_extern_heap());
  }

  AssetPtr asset_ = NewAsset();
};

class EveryValueClass : public ValueTest, public testing::WithParamInterface<ClassCase> {
 protected:
  PropertyBase& Make(std::string_view name) {
    PropertyBase& property = Observed(GetParam().value_class, name);
    property.SetChoiceList(NewChoices({7}).get());
    EXPECT_EQ(property.GetValue()->GetDimension(), GetParam().dimension);
    EXPECT_EQ(property.GetValue()->SetDimension(2), GetParam().dimension == 0);
    return property;
  }
};

INSTANTIATE_TEST_SUITE_P(, EveryValueClass, testing::ValuesIn(kSettableClasses),
                         [](const auto& row) { return row.param.name; });

TEST_P(EveryValueClass, IsSetSavedLoadedAndCompared) {
  PropertyBase& property = Make("p");
  Value& value = *property.GetValue();
  EXPECT_EQ(property.record().type().fullName(), rux::string(".sys.calyxon.") + GetParam().name);
  EXPECT_EQ(property.GetType(), GetParam().type);
  EXPECT_EQ(value.GetType(), GetParam().type);

  EXPECT_TRUE(SetSample(value, value.GetDimension() - 1));
  EXPECT_EQ(TakeNotifications(), GetParam().value_class == kBinaryValue ? 0 : 1);
  EXPECT_EQ(Saved(property), U32(0) + GetParam().saved);

  PropertyBase& other = Make("other");
  EXPECT_FALSE(property.IsEqual(&other));
  Load(other, U32(0) + GetParam().saved);
  EXPECT_TRUE(property.IsEqual(&other));
  EXPECT_THAT(log_.errors(), IsEmpty());
}

TEST_P(EveryValueClass, RefusesTheIndexPastItsLastElement) {
  PropertyBase& property = Make("p");
  const std::string before = Saved(property);
  EXPECT_FALSE(SetSample(*property.GetValue(), property.GetValue()->GetDimension()));
  EXPECT_THAT(log_.errors(), ElementsAre("Invalid dimension"));
  EXPECT_EQ(Saved(property), before);
  EXPECT_EQ(TakeNotifications(), 0);
}

TEST_F(ValueTest, ValuesWithoutElementsAreSingleAndEqualWithinTheirClass) {
  const ClassCase cases[] = {{kReferenceValue, "ReferenceValue", Type::Reference, 1, U32(0)},
                             {kTextureValue, "TextureValue", Type::Texture, 1, ""},
                             {kUnSpecifiedValue, "UnSpecifiedValue", Type::Unspecified, 1, U32(0)}};
  for (const ClassCase& row : cases) {
    SCOPED_TRACE(row.name);
    PropertyBase& property = Observed(row.value_class);
    EXPECT_EQ(property.GetType(), row.type);
    EXPECT_FALSE(property.GetValue()->SetDimension(1));
    EXPECT_EQ(property.GetValue()->GetDimension(), 1u);
    property.AppendLink(*NewAsset());
    EXPECT_EQ(Saved(property), U32(1) + row.saved);
    EXPECT_TRUE(property.IsEqual(&Observed(row.value_class, "unlinked")));
  }
  EXPECT_FALSE(Observed(kReferenceValue).IsEqual(&Observed(kTextureValue, "texture")));

  PropertyBase& bytes = Observed(kUnSpecifiedValue);
  Load(bytes, U32(0) + Counted("abc"));
  EXPECT_EQ(bytes.GetValue()->GetDimension(), 1u);
  EXPECT_FALSE(bytes.IsEqual(&Observed(kUnSpecifiedValue, "empty")));
}

TEST_F(ValueTest, EqualityNeedsTheSameClassAndSwitch) {
  PropertyBase& text = Observed(kStringValue);
  PropertyBase& twin = Observed(kStringValue, "twin", PropertyFlags::Local);
  EXPECT_TRUE(text.IsEqual(&twin));
  EXPECT_FALSE(text.IsEqual(&Observed(kUuidValue, "uuid")));
  EXPECT_FALSE(text.IsEqual(nullptr));
  EXPECT_FALSE(text.GetValue()->IsEqual(nullptr));
  twin.SetEnabled(false);
  EXPECT_FALSE(text.IsEqual(&twin));
}

TEST_F(ValueTest, GettersLeaveTheirOutputsAloneForABadIndex) {
  UTF8String text("kept");
  Observed(kStringList).As<StringList>()->Get(text, 0);
  Observed(kUriValue, "p", PropertyFlags::Local).As<UriValue>()->GetLocalized(text, UTF8String("ENG"), 1);
  EXPECT_EQ(text, "kept");
  double channel = 9;
  Observed(kColor3Value).As<Color3Value>()->Get(channel, channel, channel, channel, 1);
  EXPECT_EQ(channel, 9);
  EXPECT_EQ(Observed(kVector3Value).As<Vector3Value>()->Get(3), 0);
  EXPECT_EQ(log_.errors(), std::vector<std::string>(4, "Invalid dimension"));
}

TEST_F(ValueTest, BoundsHoldNumbersButNotVectorsOrChoices) {
  const std::pair<ValueClass, bool> cases[] = {
      {kIntegerValue, false},      {kIntegerList, false},   {kScalarValue, false}, {kScalarList, false},
      {kGeneralUnitsValue, false}, {kVector3Value, true},   {kVector4Value, true}, {kMatrix44Value, true},
      {kChoiceValue, true},        {kChoiceListValue, true}};
  for (const auto& [value_class, accepted] : cases) {
    PropertyBase& property = Observed(value_class);
    SCOPED_TRACE(property.record().type().name());
    property.GetValue()->SetDimension(1);
    property.SetChoiceList(NewChoices({7}).get());
    property.SetBounds(Between(0, 1).get());
    property.SetBounds(nullptr);
    const std::string before = Saved(property);

    EXPECT_EQ(SetSample(*property.GetValue(), 0), accepted);
    EXPECT_EQ(Saved(property) != before, accepted);
    EXPECT_EQ(TakeNotifications(), accepted ? 1 : 0);
    EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>(accepted ? 0 : 1, "Value out of range"));
  }
}

TEST_F(ValueTest, OnlySingleColorsHaveARange) {
  auto& rgb = *Observed(kColor3Value, "rgb").As<Color3Value>();
  auto& rgba = *Observed(kColor4Value, "rgba").As<Color4Value>();
  auto& list = *Observed(kColor4List, "list").As<Color4List>();
  list.SetDimension(1);
  EXPECT_TRUE(rgb.Set(1, 0, 0.5, 7, 0));
  EXPECT_TRUE(list.Set(2, -1, NAN, 7, 0));
  EXPECT_FALSE(rgba.Set(1, 0, 0.5, 7, 0));
  for (const double red : {1.0000001, -0.0000001, std::nan("")}) EXPECT_FALSE(rgb.Set(red, 1, 1, 1, 0));
  EXPECT_EQ(log_.errors(), std::vector<std::string>(4, "Value out of range"));
  EXPECT_THAT(*rgb.Data<torvek::Color3>(), ElementsAre(1, 0, 0.5));
}

TEST_F(ValueTest, ChoicesRefuseSilentlyAndAreEqualOnlyWithEqualLists) {
  auto& choice = *Observed(kChoiceValue).As<ChoiceValue>();
  PropertyBase& other = Observed(kChoiceValue, "other");
  EXPECT_FALSE(choice.Set(0, 0));
  EXPECT_FALSE(choice.IsEqual(&other));

  choice.SetChoiceList(NewChoices({0, 2}).get());
  EXPECT_FALSE(choice.Set(1, 0));
  EXPECT_FALSE(choice.IsEqual(&other));
  other.SetChoiceList(NewChoices({0, 2, 3}).get());
  EXPECT_FALSE(choice.IsEqual(&other));
  other.SetChoiceList(NewChoices({0, 2}).get());
  EXPECT_TRUE(choice.IsEqual(&other));
  EXPECT_THAT(log_.errors(), IsEmpty());
}

TEST_F(ValueTest, UnitsAreNeverConvertedAndADistanceTakesOnlyLengths) {
  auto& distance = *Observed(kGeneralUnitsValue, "d", PropertyFlags::Distance | PropertyFlags::Public)
                        .As<GeneralUnitsValue>();
  distance.SetData(torvek::UnitsValue{0, 1.5});
  for (const std::uint32_t length : {8193u, 8201u, 8204u, 8205u, 8206u, 8214u, 8215u, 8221u, 8225u}) {
    EXPECT_TRUE(distance.SetUnits(length));
  }
  EXPECT_FALSE(distance.SetUnits(8194));
  EXPECT_EQ(Saved(distance), U32(0) + U32(8225) + F64(1.5));
  EXPECT_EQ(distance.GetUnits(), 8225u);

  EXPECT_TRUE(Observed(kGeneralUnitsValue).GetValue()->SetUnits(8194));
  EXPECT_FALSE(Observed(kScalarValue).GetValue()->SetUnits(8193));
  EXPECT_THAT(log_.errors(), ElementsAre("Unsupported unit type"));
  EXPECT_EQ(TakeNotifications(), 0);
}

TEST_F(ValueTest, ReadOnlyAndPrivatePropertiesAreSetWithoutNotice) {
  EXPECT_TRUE(SetSample(*Observed(kScalarValue, "p", PropertyFlags::ReadOnly).GetValue(), 0));
  EXPECT_EQ(TakeNotifications(), 0);
}

TEST_F(ValueTest, ImpossibleSizesChangeNothing) {
  Value& list = *Observed(kStringList).GetValue();
  ASSERT_TRUE(list.SetDimension(3));
  EXPECT_FALSE(list.SetDimension(std::uint64_t{1} << 32));
  heap_.FailAfter(0);
  EXPECT_FALSE(list.SetDimension(1000));
  EXPECT_EQ(list.GetDimension(), 3u);

  auto& binary = *Observed(kBinaryValue).As<BinaryValue>();
  ASSERT_TRUE(binary.Set("abc", 3, 0));
  EXPECT_FALSE(binary.Set(nullptr, 1, 0));
  EXPECT_FALSE(binary.Set("abc", std::uint64_t{1} << 32, 0));
  heap_.FailAfter(0);
  EXPECT_FALSE(binary.Set(Zeros(9).data(), 72, 0));
  EXPECT_EQ(Saved(binary), U32(0) + Counted("abc"));
}

TEST_F(ValueTest, BinaryDataCanBeSetFromItself) {
  auto& binary = *Observed(kBinaryValue).As<BinaryValue>();
  binary.Set("abcdef", 6, 0);
  EXPECT_TRUE(binary.Set(static_cast<const char*>(binary.GetData(5)) + 1, 4, 0));
  EXPECT_EQ(std::string_view(static_cast<const char*>(binary.GetData(0)), binary.GetSize(5)), "bcde");
  EXPECT_TRUE(binary.Set(nullptr, 0, 0));
  EXPECT_EQ(binary.GetData(0), nullptr);
}

TEST_F(ValueTest, TypedAccessAnswersNothingForAnotherType) {
  PropertyBase& numbers = Observed(kIntegerList, "p", PropertyFlags::TextureURI);
  EXPECT_TRUE(numbers.SetElements<std::int32_t>(std::vector{4, 5}));
  EXPECT_FALSE(numbers.SetElements<double>(std::vector{1.0}));
  EXPECT_FALSE(numbers.SetData(4));
  EXPECT_THAT(numbers.Elements<rux::string>(), IsEmpty());
  EXPECT_EQ(numbers.As<TextureURIValue>(), nullptr);
  EXPECT_EQ(numbers.As<IProperty::IScalarValue>(), nullptr);
  EXPECT_EQ(numbers.As<IProperty::IIntegerValue>()->Get(1), 5);

  EXPECT_FALSE(numbers.ShareDescriptorOf(Observed(kChoiceListValue, "choices")));
  EXPECT_TRUE(numbers.ShareDescriptorOf(Observed(kIntegerList, "namesake")));
  EXPECT_EQ(numbers.name(), "namesake");
}

TEST_F(ValueTest, LabelsAndLocalTextsAreTranslated) {
  const test::TempFolder folder;
  std::string units;
  for (const std::string key : {"finish:uilabel", "finish:matte", "key"}) {
    units += "<trans-unit id='" + key + "'><target>DEU " + key + "</target></trans-unit>";
  }
  folder.Write("mats-deu.xlf", "<xliff>" + units + "</xliff>");
  localization_.RegisterLibraryFile(folder / "mats.lib", "mats");
  const UTF8String german("DEU");
  UTF8String text;

  auto& local = *Observed(kStringValue, "finish", PropertyFlags::Local).As<StringValue>();
  local.GetUILabel(text, german);
  EXPECT_EQ(text, "DEU finish:uilabel");
  local.GetUILabel(text, UTF8String());
  EXPECT_EQ(text, "label");
  local.SetData(rux::string("key"));
  local.GetLocalized(text, german, 0);
  EXPECT_EQ(text, "DEU key");
  local.descriptor().flags = PropertyFlags::None;
  local.GetLocalized(text, german, 0);
  EXPECT_EQ(text, "key");

  const auto matte = MakeCounted<ZELKChoice>("matte", 1, "Matte");
  auto list = NewChoices({});
  list->set_name("finish");
  list->AddChoice(matte.get());
  matte->GetLabel(text, german);
  EXPECT_EQ(text, "DEU finish:matte");
  list = nullptr;
  matte->GetLabel(text, german);
  EXPECT_EQ(text, "Matte");
}

}  // namespace
}  // namespace quorvane::platform::assets
