/*
 * Uses a library, a schema or a package the way a host would, and compares what was saved with
 * what is read back. The inspecting functions call the getters and mostly drop the results, since
 * what counts is that the calls come through. The others turn values into text, collect it under
 * readable keys and compare it after a restart of the manager. Work that bad input may break off
 * runs inside Attempt, in small portions, so one failure does not keep the rest from being tried.
 * Expectations are kept for what has to hold whatever the input was.
 */
#include "host_work.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "harness.h"
#include "helpers/host_stream.h"
#include "samples.h"

namespace fuzz {
namespace {

using namespace test;
using quorvane::platform::assets::PropertyValueType;
using quorvane::platform::assets::SerializeOptions;
using Iterator = IAssetDefinition::IIterator;

constexpr std::string_view kResourcePrefix = "qel:?asset=/";

// Visits the non-public properties as well. The deleter hands the enumeration back to its asset
// even when a visit throws, which happens often with bad input. The asset therefore has to outlive
// the call.
void ForEachProperty(auto& asset, const auto& visit) {
  using Enumeration = IAssetInstance::Enumeration;
  const auto release = [&](Enumeration* properties) { asset.ReleaseEnumeration(properties); };
  const std::unique_ptr<Enumeration, decltype(release)> properties(asset.GetProperties(false), release);
  for (bool more = properties->IsValid(); more; more = properties->Next()) visit(*properties->Current());
}

/// Exact, but for the sign and payload of a NaN.
std::string NumberText(double number) {
  // Prints the bits of the number as an integer, so no rounding can hide a change: 1.0 becomes
  // 4607182418800017408. Zero and negative zero get different texts, while every NaN gives the
  // same one.
  return std::isnan(number) ? "nan" : std::to_string(std::bit_cast<std::uint64_t>(number));
}

std::string ElementText(const IProperty::IValue& value, std::uint64_t index) {
  if (const auto* boolean = dynamic_cast<const IProperty::IBooleanValue*>(&value))
    return std::to_string(boolean->Get(index));
  if (const auto* integer = dynamic_cast<const IProperty::IIntegerValue*>(&value))
    return std::to_string(integer->Get(index));
  // The units belong to the text, so a value that keeps its number but changes its unit counts as
  // changed.
  if (const auto* scalar = dynamic_cast<const IProperty::IScalarValue*>(&value))
    return NumberText(scalar->Get(index)) + ' ' + std::to_string(value.GetUnits());
  if (const auto* color = dynamic_cast<const IProperty::IColorValue*>(&value)) {
    double r = 0, g = 0, b = 0, a = 0;
    color->Get(r, g, b, a, index);
    return NumberText(r) + ' ' + NumberText(g) + ' ' + NumberText(b) + ' ' + NumberText(a);
  }
  if (const auto* binary = dynamic_cast<const IProperty::IBinaryValue*>(&value))
    return std::string(std::string_view(static_cast<const char*>(binary->GetData(0)), binary->GetSize(0)));

  // What fits none of the interfaces above ends here too and gives an empty text.
  auto text = Utf8();
  if (const auto* string = dynamic_cast<const IProperty::IStringValue*>(&value)) string->Get(text, index);
  return text.toUTF8();
}

std::string ValueText(const IProperty::IValue& value) {
  // Of an image of the texture library, only the name is stored.
  const auto* image = dynamic_cast<const IProperty::ITextureURIValue*>(&value);
  if (auto name = Utf8(); image && image->GetFileName(name)) return name.toUTF8() + ';';

  std::string text;
  // A semicolon after each element tells lists apart that would otherwise look alike: no elements
  // give an empty text, and one empty string gives a single semicolon.
  for (std::uint64_t i = 0; i < value.GetDimension(); ++i) text += ElementText(value, i) + ';';
  return text;
}

void ForEachUri(const IProperty& property, const auto& visit) {
  if (property.GetType() != PropertyValueType::Uri) return;
  for (std::uint64_t i = 0; i < property.GetValue()->GetDimension(); ++i)
    visit(ElementText(*property.GetValue(), i));
}

void InspectProperty(IProperty& property) {
  auto text = Utf8();
  property.GetUILabel(text, Utf8(kLocale));
  // The text is dropped. Building it reads every element, or the file name of an image.
  ValueText(*property.GetValue());
  const auto* choice = dynamic_cast<IProperty::IChoiceListValue*>(property.GetValue());
  const IProperty::IChoiceList* choices = choice ? choice->GetChoiceList() : nullptr;
  // The loop also ends at once if the value is no choice list or has no list to offer.
  for (std::uint64_t i = 0; choices && i < choices->GetCount(); ++i)
    choices->GetChoice(i)->GetLabel(text, Utf8(kLocale));

  for (std::uint64_t i = 0; i < property.GetConnectedAssetCount(); ++i) {
    // Reads the values of a connected asset but does not follow its own connections, so a cycle
    // cannot keep this going forever.
    if (const auto connected = Hold(property.GetConnectedAsset(i)))
      ForEachProperty(*connected, [](IProperty& inner) { ValueText(*inner.GetValue()); });
  }
}

/// What iterators, definitions and instances all offer.
void ReadListedMetadata(const auto& asset) {
  auto text = Utf8();
  asset.GetUIName(text, Utf8(kLocale));
  asset.GetDescription(text, Utf8(kLocale));
  // Asks for the last entry. Without any keywords the index lies before the first one, so a
  // request out of range is tried as well. Categories and implementations are treated alike.
  asset.GetKeyword(asset.GetKeywordCount() - 1, text, Utf8(kLocale));
  asset.GetCategory(asset.GetCategoryCount() - 1, text, Utf8(kLocale));
  asset.GetThumbnailName(0, text);
  asset.GetVersionGUID(text);
}

void ReadMetadata(const auto& asset) {
  ReadListedMetadata(asset);
  auto text = Utf8();
  asset.GetThumbnailPath(0, text);
  asset.GetSwatch(text);
  asset.GetUIDefinitionPath(0, text);
  asset.GetImplementationURI(asset.GetImplementationCount() - 1, text);
  asset.IsOfSchema(Utf8("GenericSchema"));
}

void BrowsePreset(Host& host, IAssetLibrary& library, const std::string& name) {
  const auto preset = Preset(&library, name);
  ReadMetadata(*preset);
  ForEachProperty(*preset, [&](const IProperty& property) {
    ForEachUri(property, [&](const std::string& uri) {
      auto path = Utf8();
      // Every resource is exported twice, first into a folder of this run without reuse and then
      // without a named folder and with reuse, so both ways are taken.
      library.ExportResource(path, Utf8(uri), Utf8(host.Path("exports")), /*reuse_existing=*/false);
      library.ExportResource(path, Utf8(uri), Utf8(), /*reuse_existing=*/true);
    });
  });
  Inspect(*Instantiate(&library, name));
}

// Adds up to three sorts of entries: a value under "Oak/color", the bytes of a resource under
// "Oak/color file" and its address, and a connection under "Oak/color from" and the name of the
// connected preset. The map is filled as the reading goes, so entries made before an exception
// stay.
void ReadPreset(IAssetLibrary& library, const std::string& name, Contents& contents) {
  const auto key = [&](const IProperty& property) {
    return name + '/' + TextOf(&property, &IProperty::GetName);
  };
  ForEachProperty(*Preset(&library, name), [&](const IProperty& property) {
    // A schema file leaves out a version that equals its base's.
    if (key(property).ends_with("/SchemaVersion")) return;
    contents[key(property)] = ValueText(*property.GetValue());
    ForEachUri(property, [&](const std::string& uri) {
      // A resource that cannot be read gets no entry, and its own Attempt lets the remaining
      // properties be read all the same.
      if (uri.starts_with(kResourcePrefix))
        Attempt([&] { contents.emplace(key(property) + " file " + uri, ReadResource(&library, uri)); });
    });
  });
  // Values come from the definition above, but connections are asked of an instance.
  ForEachProperty(*Instantiate(&library, name), [&](const IProperty& property) {
    for (std::uint64_t i = 0; i < property.GetConnectedAssetCount(); ++i) {
      const auto connected = Hold(Hold(property.GetConnectedAsset(i))->GetDefinition());
      // The text records whether the property is enabled, so a saved library that loses this state
      // is noticed even if the connection survives.
      contents[key(property) + " from " + TextOf(connected, &IAssetDefinition::GetName)] =
          property.IsEnabled() ? "enabled" : "disabled";
    }
  });
}

}  // namespace

void Inspect(IAssetSchema& schema) {
  ForEachProperty(schema, InspectProperty);
  auto text = Utf8();
  auto property = Utf8();
  // The aliases are counted up until the schema has no more. Each is then looked up like a
  // property name.
  for (std::uint64_t i = 0; schema.GetPropertyAlias(i, text, property); ++i) schema.FindProperty(text);
  schema.GetAssetType(text);
  schema.GetLocalType(text, Utf8(kLocale));
  schema.GetLocalName(text, Utf8(kLocale));
}

void Inspect(IAssetInstance& instance) {
  ReadMetadata(instance);
  ForEachProperty(instance, InspectProperty);
  // Compares the instance with its own clone, connected assets included. The answer is not
  // checked; the call is made to run the comparison.
  instance.IsEqual(Hold(instance.Clone()).get(), /*compare_connected=*/true, false, false);
  Hold(instance.GetGenericMaterial());
}

void Browse(Host& host, IAssetLibrary& library) {
  const auto presets = Hold(library.GetAssetDefinitionIterator());
  for (bool more = !presets->IsEmpty(); more; more = presets->Next()) {
    // The metadata and the preset are tried separately, so a preset that fails halfway neither
    // hides the other calls nor ends the walk.
    Attempt([&] { ReadListedMetadata(*presets); });
    Attempt([&] { BrowsePreset(host, library, TextOf(presets, &Iterator::GetName)); });
  }
  Attempt([&] { NamesOf(library.GetAssetDefinitionIteratorByType(Utf8("texture"))); });
  Attempt([&] {
    // Shared assets are switched on before they are asked for.
    library.EnableSharedAsset(true, Utf8(kLocale));
    NamesOf(library.GetSharedAssetIteratorKind4(Utf8("Oak")));
  });
}

// Writes the instance into a stream in memory and reads it back from there. An instance that
// cannot be written is no finding, but a package that was written has to open again. RegisterAsset
// fills in the name under which the asset is then fetched.
void SendThroughStream(Host& host, IAssetInstance& instance, bool legacy_layout) {
  const SerializeOptions options{.embed_files = true, .legacy_layout = legacy_layout};
  const auto serializer = Hold(host.manager().CreateAssetSerializer(options));
  auto name = Utf8();
  HostStream stream;
  bool written = false;
  Attempt([&] {
    // Stays false if a step refuses or throws, and a refusal keeps the later steps from running.
    written = serializer && serializer->RegisterAsset(&instance, name) && serializer->Serialize(&stream);
  });
  if (!written) return;

  const auto deserializer = Hold(host.manager().CreateAssetDeSerializer());
  EXPECT_TRUE(deserializer->Open(&stream, nullptr));
  // The legacy layout leaves out what it cannot hold.
  EXPECT_TRUE(Hold(deserializer->GetAsset(name)) || legacy_layout);
}

void Deserialize(Host& host, const std::string& package) {
  HostStream stream(package);
  const auto deserializer = Hold(host.manager().CreateAssetDeSerializer());
  // The package is arbitrary input, so a refusal to open it is an ordinary outcome, unlike in
  // SendThroughStream.
  if (!deserializer->Open(&stream, nullptr)) return;
  for (const char* name : {kStreamedAsset, kKeptPreset}) {
    Attempt([&] {
      // Each name is tried in an Attempt of its own, so a package that holds only one of the two
      // assets is still put to use.
      const auto instance = Hold(Required(deserializer->GetAsset(Utf8(name)), name));
      Inspect(*instance);
      SendThroughStream(host, *instance, /*legacy_layout=*/false);
    });
  }
}

Contents ReadContents(IAssetLibrary& library) {
  Contents contents;
  // One Attempt for each preset: an unreadable one adds what it gave before it failed, and the
  // next is read as usual.
  for (const std::string& name : PresetNames(&library)) Attempt([&] { ReadPreset(library, name, contents); });
  return contents;
}

// Compares in one direction: each expected entry has to be found with the same text, while
// additional entries are accepted. The expected contents are plain text, so they survive the
// restart of the manager.
void ExpectStored(Host& host, const std::string& file, const Contents& expected) {
  // Makes the library come from the file, through a manager that holds nothing from the time
  // before saving.
  host.RestartManager();
  const auto library = Hold(host.manager().OpenAssetLibrary(Utf8(host.Path(file))));
  ASSERT_TRUE(library) << "what was saved does not open";
  const Contents found = ReadContents(*library);
  for (const auto& [key, value] : expected) {
    // Checked before the comparison, because at would throw for a missing key and the message
    // would not name what was lost.
    ASSERT_TRUE(found.contains(key)) << key << " was lost";
    ASSERT_EQ(found.at(key), value) << key << " has changed";
  }
}

}  // namespace fuzz
