#pragma once

#include <string>
#include <string_view>

namespace test {

/// The least root schema that the manager accepts.
inline constexpr std::string_view kCommonSchemaXml = R"(<AssetSchema>
  <UID val="CommonSchema"/>
  <Integer id="SchemaVersion" public="false" readonly="true" val="3"/>
  <String id="BaseSchema" public="false" definitionIteratorData="true"/>
  <String id="assettype"/>
  <String id="UIName" definitionIteratorData="true"/>
  <String id="description" definitionIteratorData="true"/>
  <String id="keyword" allowmultiplevalues="true" definitionIteratorData="true"/>
  <String id="category" allowmultiplevalues="true" definitionIteratorData="true"/>
  <URL id="thumbnail" allowmultiplevalues="true" definitionIteratorData="true"/>
  <Boolean id="Hidden" definitionIteratorData="true" val="false"/>
  <Integer id="version" val="1"/>
  <Integer id="revision" val="1"/>
  <ui id="UIDefinition" val=""/>
  <ui id="AdvancedUIDefinition" val=""/>
</AssetSchema>)";

/// The properties of "DemoSchema", a material.
inline constexpr std::string_view kDemoProperties = R"(
  <Color id="tint" valR="1" valG="1" valB="1" valA="1"/>
  <Float id="gloss" val="0.5"><Bounds minimum="0" maximum="1"/></Float>
  <Distance id="depth" unit="mm" val="2"/>)";

/// The properties of "TexturedSchema", a material derived from "DemoSchema" that takes a texture.
inline constexpr std::string_view kTexturedProperties = R"(
  <Color id="diffuse" allowconnectedassets="single" valR="0.5" valG="0.5" valB="0.5" valA="1"/>)";

/// The properties of "BitmapSchema", a texture.
inline constexpr std::string_view kBitmapProperties = R"(
  <TextureURI id="image" val=""/>
  <Float id="scale" val="1"/>)";

/// The document of the schema `id`, whose property elements are `properties`.
inline std::string SchemaXml(std::string_view id, std::string_view properties,
                             std::string_view base = "CommonSchema",
                             std::string_view asset_type = "materialappearance") {
  std::string xml = "<AssetSchema>";
  xml.append("<UID val=\"").append(id).append("\"/>");
  xml.append("<Base val=\"").append(base).append("\"/>");
  xml.append("<type val=\"").append(asset_type).append("\"/>");
  return xml.append(properties).append("</AssetSchema>");
}

}  // namespace test
