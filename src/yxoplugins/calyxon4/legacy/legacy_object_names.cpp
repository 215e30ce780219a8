#include "calyxon4/legacy/legacy_object_names.h"

#include <algorithm>
#include <iterator>

#include "calyxon4/assets/schema_family.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/text.h"
#include "calyxon4/services/uri.h"
#include "calyxon4/services/xml_text.h"
#include "rux/common/path.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kNoFullName{kLegacySource, 139};
constexpr rux::throw_site kNoUiDefinition{kLegacySource, 160};

struct RenamedFolder {
  std::string_view folder;
  std::string_view family;
};

constexpr RenamedFolder kRenamedFolders[] = {
    {"DecalMap", "Decalmap"},        {"DecalBumpMap", "Decalbumpmap"}, {"SceneEffects", "AmbientOcclusion"},
    {"SwatchScenes", "SwatchScene"}, {"UnknownMaterial", "Unknown"},
};

/// "Mats/Ceramic/CeramicUI.xml" lies in the folder of its family.
rux::string FamilyOfPath(std::string_view path) {
  const rux::string folder(rux::fs::last_name(rux::fs::dir_filename(path)));
  const auto* renamed = std::ranges::find(kRenamedFolders, folder.view(), &RenamedFolder::folder);
  return renamed == std::end(kRenamedFolders) ? folder : rux::string(renamed->family);
}

/// An embedded file has lost its folder, and gained an index: "0_CeramicUI.xml".
rux::string FamilyOfResource(std::string_view uri) {
  const std::string_view file = rux::fs::last_name(uri);
  const std::string_view name = file.substr(file.find('_') + 1);
  if (name.empty()) return {};

  const rux::string capitalized = ToUpperAscii(name.substr(0, 1)) + name.substr(1);
  const std::size_t end = capitalized.view().find("UI");
  if (end == std::string_view::npos) return rux::string(name);
  const std::string_view family = capitalized.view().substr(0, end);
  return rux::string(family == "Swatch" ? "SwatchScene" : family);
}

}  // namespace

rux::string GetFullName(const LegacyNodeRecord& object) {
  const LegacyValueRecord* name = FindValue(object.values, "ID");
  if (!name) name = FindValue(object.values, "fullname");
  if (!name) rux::raise<xml_malformed_ex>(kNoFullName, "Each object must contain full name info.");
  return rux::string(name->FirstValueText());
}

rux::string DeriveSchemaName(const LegacyNodeRecord& object) {
  if (const LegacyValueRecord* ui_definition = FindValue(object.values, kUiDefinitionProperty)) {
    const rux::string path = rux::fs::to_rux_path(ui_definition->FirstValueText());
    return (StripAssetUriPrefix(path).empty() ? FamilyOfPath(path) : FamilyOfResource(path)) + kSchemaSuffix;
  }
  if (!FindValue(object.values, "RPCTypeId")) {
    rux::raise<xml_malformed_ex>(kNoUiDefinition, "Each object must contain uidefintion info.");
  }
  return "RPCSchema";
}

}  // namespace quorvane::platform::assets
