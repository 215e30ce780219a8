#pragma once

#include <string_view>

#include "quorvane/platform/assets/property_flags.h"

// The words of a schema document, shared by its reader and its writer.
namespace quorvane::platform::assets::schema_xml {

namespace element {

inline constexpr std::string_view kRoot = "AssetSchema";

// About the schema as a whole.
inline constexpr std::string_view kUid = "UID";
inline constexpr std::string_view kBase = "Base";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kLocalType = "localtype";
inline constexpr std::string_view kLocalName = "localname";
inline constexpr std::string_view kPropertyAlias = "PropertyAlias";

// One property each.
inline constexpr std::string_view kBinary = "Binary";
inline constexpr std::string_view kBoolean = "Boolean";
inline constexpr std::string_view kChoice = "Choice";
inline constexpr std::string_view kColor = "Color";
inline constexpr std::string_view kDateTime = "DateTime";
inline constexpr std::string_view kDistance = "Distance";
inline constexpr std::string_view kFloat = "Float";
inline constexpr std::string_view kImplementation = "implementation";
inline constexpr std::string_view kInteger = "Integer";
inline constexpr std::string_view kReference = "Reference";
inline constexpr std::string_view kString = "String";
inline constexpr std::string_view kTexture = "texture";
inline constexpr std::string_view kTextureUri = "TextureURI";
inline constexpr std::string_view kUi = "ui";
inline constexpr std::string_view kUrl = "URL";
inline constexpr std::string_view kUuid = "Uuid";
inline constexpr std::string_view kVector3 = "Vector3";

// Inside a property.
inline constexpr std::string_view kBounds = "Bounds";
inline constexpr std::string_view kChoiceValue = "ChoiceValue";

}  // namespace element

namespace attribute {

inline constexpr std::string_view kAlias = "alias";
inline constexpr std::string_view kFile = "file";
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kLabel = "label";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kUnit = "unit";
inline constexpr std::string_view kVal = "val";

inline constexpr std::string_view kColorComponents[] = {"valR", "valG", "valB", "valA"};
inline constexpr std::string_view kVectorComponents[] = {"valX", "valY", "valZ"};

// Of "Bounds".
inline constexpr std::string_view kPercentage = "percentage";
inline constexpr std::string_view kIncrementSize = "incrementsize";
inline constexpr std::string_view kMinimum = "minimum";
inline constexpr std::string_view kMinimumIsInclusive = "minimumisinclusive";
inline constexpr std::string_view kMaximum = "maximum";
inline constexpr std::string_view kMaximumIsInclusive = "maximumisinclusive";

}  // namespace attribute

inline constexpr std::string_view kTrue = "true";
inline constexpr std::string_view kFalse = "false";

/// The "type" of a "Reference" that holds textures.
inline constexpr std::string_view kTextureReference = "texture";

/// How an attribute spells one flag.
struct FlagAttribute {
  std::string_view name;
  PropertyFlags flag;
  std::string_view when_set;    ///< The one value that sets the flag; empty if all but "false" do.
  bool set_by_default = false;  ///< Then the attribute is written when the flag is clear.
};

/// In the order of writing.
inline constexpr FlagAttribute kFlagAttributes[] = {
    {"public", PropertyFlags::Public, "", true},
    {"readonly", PropertyFlags::ReadOnly, kTrue},
    {"allowmultiplevalues", PropertyFlags::AllowMultipleValues, kTrue},
    {"definitionIteratorData", PropertyFlags::DefinitionIteratorData, kTrue},
    {"local", PropertyFlags::Local, ""},
    {"allowconnectedassets", PropertyFlags::SingleConnection, "single"},
    {"allowconnectedassets", PropertyFlags::MultipleConnections, "multiple"},
    {"metadata", PropertyFlags::Metadata, kTrue},
};

}  // namespace quorvane::platform::assets::schema_xml
