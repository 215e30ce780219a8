#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "calyxon4/assets/schema_definition.h"
#include "helpers/bytes.h"
#include "helpers/host_stream.h"
#include "helpers/manager_fixture.h"
#include "helpers/report_log.h"
#include "quorvane/platform/assets/schema_batch_loader.h"

namespace test {

namespace assets = quorvane::platform::assets;
using assets::PropertyFlags;
using assets::ZELKSchemaDefinition;

inline ZELKSchemaDefinition& Internal(IAssetSchema* schema) {
  return dynamic_cast<ZELKSchemaDefinition&>(*Required(schema, "a schema"));
}

/// The flags in hexadecimal and the items of a property, such as "5 [a] [b]"; "none" if there is no such
/// property.
std::string Describe(const auto& asset, std::string_view name) {
  const IProperty* property = asset->FindProperty(Utf8(name));
  if (!property) return "none";
  std::ostringstream text;
  text << std::hex << static_cast<std::uint32_t>(property->GetFlags()) << std::dec;
  const IProperty::IValue* value = property->GetValue();
  for (std::uint64_t i = 0; i < value->GetDimension(); ++i) {
    text << " [";
    if (dynamic_cast<const IProperty::IStringValue*>(value)) text << GetText(asset, name, i);
    if (dynamic_cast<const IProperty::IIntegerValue*>(value)) text << GetInteger(asset, name, i);
    if (dynamic_cast<const IProperty::IScalarValue*>(value)) text << GetScalar(asset, name, i);
    if (dynamic_cast<const IProperty::IBooleanValue*>(value)) text << GetBoolean(asset, name);
    if (dynamic_cast<const IProperty::IColorValue*>(value)) {
      const Rgba color = GetColor(asset, name, i);
      text << color[0] << ' ' << color[1] << ' ' << color[2] << ' ' << color[3];
    }
    text << ']';
  }
  return text.str();
}

inline std::string XmlOf(IAssetSchema* schema) {
  HostStream stream;
  EXPECT_TRUE(schema->WriteXml(&stream));
  return stream.bytes;
}

/// Stands in for the library that holds a schema. It "embeds" by changing the text of a single URI.
struct FakeLibrary final : assets::SchemaOwner {
  Format GetSchemaFormat() const override { return format; }

  void EmbedResource(assets::PropertyBase& property, std::string_view asset_name) override {
    if (auto* uri = property.Data<rux::string>()) *uri = rux::string(asset_name) + "/" + *uri;
  }

  Format format = Format::kCurrent;
};

/// Reads schemas as their documents have them, without the merge that registration makes.
class SchemaTest : public ManagerTest {
 protected:
  using Loader = Held<assets::ISchemaBatchLoader>;

  static Loader NewLoader() { return Hold(assets::ISchemaBatchLoader::Create()); }

  static IAssetSchema* Feed(const Loader& loader, std::string_view xml) {
    HostStream stream{std::string(xml)};
    return loader->LoadSchema(&stream);
  }

  /// The schema "S" with these property elements, in a loader of its own that lasts as long as the test.
  IAssetSchema* Read(std::string_view properties, std::string_view common = kCommonSchemaXml) {
    return ReadDocument(SchemaXml("S", properties), common);
  }

  IAssetSchema* ReadDocument(std::string_view xml, std::string_view common = kCommonSchemaXml) {
    const Loader& loader = loaders_.emplace_back(NewLoader());
    Feed(loader, common);
    return Required(Feed(loader, xml), xml);
  }

  /// "CommonSchema" with further property elements.
  static std::string CommonWith(std::string_view properties) {
    return Replaced(kCommonSchemaXml, "</AssetSchema>", std::string(properties).append("</AssetSchema>"));
  }

  /// Warnings and then errors since the last call, joined by "; ".
  std::string TakeReports() {
    std::string joined;
    for (const ReportLog::Messages& messages : {log_.TakeWarnings(), log_.TakeErrors()}) {
      for (const std::string& message : messages) joined += (joined.empty() ? "" : "; ") + message;
    }
    return joined;
  }

 private:
  ReportLog log_;
  std::vector<Loader> loaders_;
};

}  // namespace test
