#include "calyxon4/assets/stored_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/assets/schema_xml_reader.h"
#include "calyxon4/assets/schema_xml_writer.h"
#include "rux/common/archive/memory.h"

namespace quorvane::platform::assets {
namespace {

/// Such a limit reads back as 0, which would shut out the values that assets have stored.
bool HasLimitThatIsNoNumber(const PropertyGroup::Entry& entry) {
  const ZELKBounds* bounds = entry.property().descriptor().bounds.get();
  return bounds && ((bounds->HasMinimum() && !std::isfinite(bounds->GetMinimum())) ||
                    (bounds->HasMaximum() && !std::isfinite(bounds->GetMaximum())));
}

bool AreStoredLimitsWritable(const ZELKSchemaDefinition& schema) {
  return std::ranges::none_of(kStoredGroups, [&](GroupId group) {
    return std::ranges::any_of(schema.Group(group), HasLimitThatIsNoNumber);
  });
}

/// What loading the document of `schema` gives once `base` is loaded; null if it cannot be written, or does
/// not name that base.
SchemaPtr Reload(ZELKSchemaDefinition& schema, ZELKSchemaDefinition* base) {
  const std::optional<std::string> text = PrintSchemaDocument(BuildXmlTree(schema, WritePass::kTrial));
  if (!text) return nullptr;
  rux::archive::buffer_in document(rux::as_bytes(*text));
  SchemaPtr reloaded = ReadSchemaDocument(schema.manager(), document);
  if (reloaded->IsCommonSchema()) return reloaded;

  if (!base || reloaded->GetBaseSchemaName() != base->name()) return nullptr;
  SchemaManager::InheritFromBase(*reloaded, *base);
  return reloaded;
}

}  // namespace

StoredLayout StoredLayoutOf(const PropertyTableImp& asset) {
  StoredLayout layout;
  for (const GroupId group : kStoredGroups) {
    for (const PropertyGroup::Entry& entry : asset.Group(group)) {
      const PropertyBase& property = entry.property();
      layout.push_back({group, entry.name, property.data().type(), property.Has(PropertyFlags::TextureURI),
                        property.IsConnectable()});
    }
  }
  return layout;
}

bool ReadsBackUnchanged(ZELKSchemaDefinition& schema) {
  std::vector<SchemaPtr> reloaded_chain;
  for (ZELKSchemaDefinition* link : schema.Chain()) {
    if (link->name().empty() || !AreStoredLimitsWritable(*link)) return false;
    SchemaPtr reloaded = Reload(*link, reloaded_chain.empty() ? nullptr : reloaded_chain.back().get());
    if (!reloaded || StoredLayoutOf(*reloaded) != StoredLayoutOf(*link)) return false;
    reloaded_chain.push_back(std::move(reloaded));
  }
  return true;
}

}  // namespace quorvane::platform::assets
