#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/platform/assets/legacy_xref_resolver.h"
#include "rux/common/string.h"

// What is read of a legacy scene, before anything is made of it.
namespace quorvane::platform::assets {

/// The source name in the messages of the exceptions about a scene.
inline constexpr char kLegacySource[] = "legacycontent";

/// What the keyword of a value element says about its text.
enum class LegacyValueKind { kString, kUri, kBoolean, kInteger, kNumber, kVector, kBinary };

/// One value element.
struct LegacyValueRecord {
  /// Empty if there is no text.
  std::string_view FirstValueText() const { return values.empty() ? std::string_view() : values.front(); }

  rux::string name;
  LegacyValueKind keyword = LegacyValueKind::kString;
  std::string unitName;
  std::vector<std::string> values;  ///< The element's own text, or one text for each "val" child.
};

using LegacyValueMap = std::map<rux::string, LegacyValueRecord, rux::name_less>;

/// The record of that name, or null.
inline const LegacyValueRecord* FindValue(const LegacyValueMap& values, std::string_view name) {
  const auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

/// The first text of the record of that name; empty if there is none.
inline std::string_view ValueText(const LegacyValueMap& values, std::string_view name) {
  const LegacyValueRecord* record = FindValue(values, name);
  return record ? record->FirstValueText() : std::string_view();
}

/// One object, with the values of all its groups.
struct LegacyNodeRecord {
  rux::string name;  ///< What the pairs of the graph know it by; not the name of its asset.
  LegacyValueMap values;
};

/// The base of an instance, in another library.
struct LegacyReference {
  rux::string library_id;
  rux::string definition;
};

/// Where an object is connected.
struct LegacyConnection {
  rux::string owner;
  rux::string property;
};

/// Of two entries with one key the first is kept, except among the connections.
struct LegacyScene {
  LegacyValueMap sceneValues;
  std::vector<LegacyNodeRecord> objects;
  std::map<rux::string, std::size_t> objectIndex;

  // By the name of the instance, and of the connected object.
  std::map<rux::string, rux::string> plainInstances;
  std::map<rux::string, LegacyReference> referenceInstances;
  std::multimap<rux::string, LegacyConnection> connections;

  std::map<rux::string, LegacyXrefTarget> xrefTargets;  ///< By library identifier.
};

}  // namespace quorvane::platform::assets
