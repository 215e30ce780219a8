#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "calyxon4/assets/schema_definition.h"
#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/assets/schema_xml_writer.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/services/report.h"

namespace quorvane::platform::assets {
namespace {

template <class Metadata>
bool BothNullOrEqual(const IntrusivePtr<Metadata>& a, const IntrusivePtr<Metadata>& b) {
  return a ? a->IsEqual(b.get()) : !b;
}

/// Equal in value, bounds and choices. Two properties of the type `always_equal` match whatever they hold.
bool PropertiesMatch(const PropertyBase& a, const PropertyBase& b, PropertyValueType always_equal) {
  if (a.GetType() != b.GetType()) return false;
  if (a.GetType() == always_equal) return true;
  return BothNullOrEqual(a.descriptor().bounds, b.descriptor().bounds) &&
         BothNullOrEqual(a.descriptor().choices, b.descriptor().choices) && a.IsEqualTo(b);
}

bool FlagsAgree(const PropertyBase& a, const PropertyBase& b, PropertyFlags ignored) {
  return (a.GetFlags() & ~ignored) == (b.GetFlags() & ~ignored);
}

/// Only plain scalars keep `Distance` through a document. On other values it comes and goes with "unit", so a
/// library's copy of a schema may differ in it from the very schema it was written from.
PropertyFlags FlagsLostInDocuments(const PropertyBase& property) {
  const ValueClass value_class = property.value_class();
  const bool is_plain_scalar =
      value_class == ValueClass::kScalarValue || value_class == ValueClass::kScalarList;
  return is_plain_scalar ? PropertyFlags::None : PropertyFlags::Distance;
}

/// Whether two properties differ only in what a document does not keep: the order of selected choices, or
/// bounds without a limit.
bool HaveSameDocument(const PropertyBase& a, const PropertyBase& b) {
  if (a.value_class() != b.value_class() || a.IsEnabled() != b.IsEnabled()) return false;
  if (a.GetType() == PropertyValueType::Choice) {
    return BothNullOrEqual(a.descriptor().choices, b.descriptor().choices) &&
           SortedSelection(a) == SortedSelection(b);
  }
  return !HasLimit(a.descriptor().bounds.get()) && !HasLimit(b.descriptor().bounds.get()) && a.IsEqualTo(b);
}

/// Equal, though perhaps in different groups.
bool PropertiesAgree(const PropertyBase& a, const PropertyBase& b) {
  return FlagsAgree(a, b, PropertyFlags::DefinitionIteratorData) && a.IsEqualTo(b);
}

/// Merges the properties of one schema into another, one by one.
class PropertyMerger {
 public:
  PropertyMerger(const ZELKSchemaDefinition& source, ZELKSchemaDefinition& target)
      : source_(source),
        target_(target),
        source_version_(GetSchemaVersion(source)),
        target_version_(GetSchemaVersion(target)),
        source_format_(source.library() ? source.library()->GetSchemaFormat()
                                        : SchemaOwner::Format::kCurrent) {}

  bool Merge(PropertyBase& incoming) {
    if (incoming.name() == kSchemaVersionProperty) return true;
    if (source_format_ == SchemaOwner::Format::kStrayMetadataFlags) {
      incoming.descriptor().flags &= ~PropertyFlags::Metadata;
    }

    PropertyBase* existing = FindCounterpart(incoming.name());
    if (!existing) return Add(incoming);
    if (IsMerelyInherited(*existing, incoming.name())) return CopyProperty(&incoming, existing);
    if (incoming.name() == kBaseSchemaProperty) return PropertiesAgree(*existing, incoming);
    if (existing->GetType() == PropertyValueType::Uri) return MergeUriProperty(*existing, incoming);
    return MergeVersionedProperty(*existing, incoming);
  }

 private:
  /// The target's document inherits every property of its base, also one that is named like an alias.
  PropertyBase* FindCounterpart(std::string_view name) const {
    const ZELKSchemaDefinition* base = target_.base_schema();
    const bool is_inherited = base && base->FindPropertyByName(name);
    return is_inherited ? target_.FindPropertyByName(name) : target_.FindPropertyOrAlias(name);
  }

  bool Add(const PropertyBase& incoming) {
    if (!target_.AddPropertyFrom(incoming)) return false;

    // Their documents would inherit the property when read back, so the derived schemas must have it too.
    for (ZELKSchemaDefinition* derived : DerivedGlobalSchemas()) {
      if (!derived->FindPropertyByName(incoming.name())) derived->AddPropertyFrom(incoming);
    }
    return true;
  }

  const std::vector<ZELKSchemaDefinition*>& DerivedGlobalSchemas() {
    if (!std::exchange(derived_are_listed_, true)) {
      derived_ = target_.manager().GlobalSchemas().ListDerivedSchemas(target_);
    }
    return derived_;
  }

  /// Whether the target still has the property as the base of the source defines it.
  bool IsMerelyInherited(const PropertyBase& existing, std::string_view name) const {
    const ZELKSchemaDefinition* base = source_.base_schema();
    const PropertyBase* inherited = base ? base->FindPropertyOrAlias(name) : nullptr;
    return inherited && PropertiesMatch(existing, *inherited, PropertyValueType::Unspecified);
  }

  /// Paths may differ from one installation to the next. A relative one is preferred, as it holds for all.
  bool MergeUriProperty(PropertyBase& existing, const PropertyBase& incoming) const {
    if (incoming.GetType() != PropertyValueType::Uri || existing.IsEnabled() != incoming.IsEnabled()) {
      return false;
    }
    const bool is_texture =
        existing.Has(PropertyFlags::TextureURI) || incoming.Has(PropertyFlags::TextureURI);
    if (is_texture && source_format_ == SchemaOwner::Format::kPlainTextureUris &&
        !FlagsAgree(existing, incoming, PropertyFlags::TextureURI | PropertyFlags::AllowMultipleValues)) {
      return false;
    }

    const std::span<rux::string> ours = existing.Items<rux::string>();
    const std::span<const rux::string> theirs = incoming.Items<rux::string>();
    if (ours.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      if (!IsRelativePath(ours[i]) && IsRelativePath(theirs[i])) ours[i] = theirs[i];
    }
    return true;
  }

  /// Schemas of one version must agree. Else the newer decides on default, bounds and choices.
  bool MergeVersionedProperty(PropertyBase& existing, const PropertyBase& incoming) const {
    if (source_version_ == target_version_) {
      return PropertiesMatch(incoming, existing, PropertyValueType::Uri) ||
             HaveSameDocument(incoming, existing);
    }
    if (existing.GetType() != incoming.GetType() || !torvek::HaveSameType(existing.data(), incoming.data()) ||
        !FlagsAgree(existing, incoming, FlagsLostInDocuments(existing)) ||
        existing.GetValue()->GetUnits() != incoming.GetValue()->GetUnits()) {
      return false;
    }
    if (source_version_ < target_version_) return true;
    existing.SetEnabled(incoming.IsEnabled());
    return PropertiesMatch(incoming, existing, PropertyValueType::Uri) || CopyProperty(&incoming, &existing);
  }

  const ZELKSchemaDefinition& source_;
  ZELKSchemaDefinition& target_;
  std::uint32_t source_version_;
  std::uint32_t target_version_;
  SchemaOwner::Format source_format_;
  std::vector<ZELKSchemaDefinition*> derived_;
  bool derived_are_listed_ = false;  ///< Most merges add nothing, and need not pay for the list.
};

}  // namespace

bool ZELKSchemaDefinition::Merge(ZELKSchemaDefinition& source, ZELKSchemaDefinition& target) {
  if (source.name() != target.name()) {
    return RefuseWithWarning("Cannot merge two asset schemas which have different IDs.");
  }

  PropertyMerger merger(source, target);
  for (PropertyBase* property : source.ListProperties()) {
    if (!merger.Merge(*property)) return false;
  }

  if (GetSchemaVersion(target) < GetSchemaVersion(source)) SetSchemaVersion(target, GetSchemaVersion(source));
  if (!HasAllPropertiesOf(source, target)) source.modified_ = true;
  for (const PropertyAlias& alias : source.ListAliases()) target.AddAlias(alias);
  return true;
}

}  // namespace quorvane::platform::assets
