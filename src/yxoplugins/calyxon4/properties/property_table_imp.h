#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "calyxon4/properties/asset_kind.h"
#include "calyxon4/properties/group_id.h"
#include "calyxon4/properties/intrusive_ptr.h"
#include "calyxon4/properties/property_context.h"
#include "calyxon4/properties/property_group.h"
#include "calyxon4/properties/record_id.h"
#include "calyxon4/properties/record_source.h"
#include "quorvane/platform/assets/property.h"
#include "rux/common/string.h"
#include "rux/torvek/array.h"
#include "rux/torvek/binder/object_cast.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

class CalyxonAsset;
class PropertyBase;
class PropertyTableImp;

using IProperty = IPropertyTable::IProperty;
using AssetPtr = IntrusivePtr<PropertyTableImp>;

/// How a group stands to its stored record. A damaged group lacks values of its record, or may hold another
/// one's; a shared group has read in full a record that another asset or entry names too, so it is damaged
/// as well, and may hold that one's values. A copy of either is damaged the same way. An unconfirmed group
/// has read its record in full, but whether that record is the asset's alone is not known yet:
/// PropertyTableImp::ConfirmRecords() makes it damaged, shared or in memory.
enum class RecordState : std::uint8_t { kInMemory, kUnread, kDamaged, kUnconfirmed, kShared };

constexpr bool IsDamaged(RecordState state) {
  return state == RecordState::kDamaged || state == RecordState::kShared;
}

/// The properties and the identity of an asset: of a schema, a definition or an instance.
///
/// An asset is made by CreateAssetByKind, and dies with its last reference unless it is pinned. As in a
/// PropertyGroup, `const` does not reach the properties.
class PropertyTableImp : public IntrusiveCounter {
 public:
  explicit PropertyTableImp(AssetKind kind) : kind_(kind) {}

  /// Told of changes to the properties whose owner this asset has made itself.
  virtual void NotifyPropertyChanged(PropertyBase& /*property*/) {}
  virtual void NotifyConnectionsChanged(PropertyBase& /*property*/) {}

  /// Lets an instance that was read from a record make its definition its base, if it has not yet.
  virtual void ResolveDefinition() {}

  PropertyGroup& Group(GroupId id) { return id == GroupId::kReadOnly ? *read_only_ : part(id).group; }
  const PropertyGroup& Group(GroupId id) const {
    return id == GroupId::kReadOnly ? *read_only_ : part(id).group;
  }

  /// From now on this asset has the very read-only group of `other`.
  void ShareReadOnlyGroup(const PropertyTableImp& other) { read_only_ = other.read_only_; }

  /// Stores a copy of `property`, with the same descriptor, in the group that its flags choose, in place of a
  /// property of that name there. Answers the copy.
  PropertyBase& AddProperty(const PropertyBase& property);

  /// Searches the groups in order; null if none has the name. Knows no aliases.
  PropertyBase* FindPropertyByName(std::string_view name) const;
  const PropertyBase* FindPropertyByNameConst(std::string_view name) const {
    return FindPropertyByName(name);
  }
  PropertyBase* FindInGroup(GroupId id, std::string_view name) const { return Group(id).FindProperty(name); }

  /// The data of a property; no object if the group lacks it.
  torvek::Object GetValueItem(GroupId id, std::string_view name) const;

  /// The data of a property; null if the group lacks it or its data is no T.
  template <class T>
  T* FindData(GroupId id, std::string_view name) const {
    return torvek::object_cast<T>(GetValueItem(id, name));
  }

  /// The text of a property; empty if the group lacks it or its data is not one text.
  const rux::string& GetText(GroupId id, std::string_view name) const;

  /// The texts of a property; none if the group lacks it or its data is no list of texts.
  std::span<const rux::string> GetTexts(GroupId id, std::string_view name) const;

  /// Of a list in the definition-iterator group. What is missing, or no list, has length 0 and no elements.
  std::size_t GetListLength(std::string_view name) const;
  torvek::Object GetListElement(std::string_view name, std::size_t index) const;

  /// All groups as one list in name order, placed on its first property. It must not outlive the asset.
  std::unique_ptr<IPropertyTable::Enumeration> GetProperties(bool public_only);
  std::unique_ptr<IPropertyTable::ConstEnumeration> GetConstProperties(bool public_only) const;

  /// Of one of kStoredGroups.
  RecordId record_id(GroupId id) const { return part(id).record_id; }
  void set_record_id(GroupId id, RecordId record) { part(id).record_id = record; }
  RecordState record_state(GroupId id) const { return part(id).state; }
  void set_record_state(GroupId id, RecordState state) { part(id).state = state; }

  /// What settles the groups that are RecordState::kUnconfirmed; null where none is. Borrowed: it settles or
  /// forgets the asset before it goes.
  RecordSource* record_source() const { return record_source_; }
  void set_record_source(RecordSource* source) { record_source_ = source; }

  /// Settles the unconfirmed groups, as RecordSource::ConfirmRecords() does; costs nothing where there are
  /// none. A copy takes over what is then known, so every copy of the asset's groups comes after this.
  void ConfirmRecords() {
    if (record_source_) record_source_->ConfirmRecords(*this);
  }

  AssetKind kind() const { return kind_; }
  PropertyContext& context() const { return *context_; }

  /// Renaming a registered asset leaves it listed under its old name.
  const rux::string& name() const { return name_; }
  void set_name(rux::string name) { name_ = std::move(name); }

  /// The namespace that lists the asset or was merely recorded for it; null if none, or if it is gone.
  torvek::Namespace space() const { return space_; }
  void set_space(torvek::Namespace space) { space_ = space; }

  /// Such as ".slib.library.asset.name"; ".name" without a namespace.
  rux::string GetFullName() const;

  /// A pinned asset lives on at count 0. Unpinning it there does not destroy it; RemoveAsset does.
  bool pinned() const { return pinned_; }
  void set_pinned(bool pinned) { pinned_ = pinned; }

  /// An instance's definition, or a definition's schema or source. May be null.
  const AssetPtr& GetBase() const { return base_; }
  void SetBase(AssetPtr base) { base_ = std::move(base); }

  /// The schema of an instance or a definition, not counted. The base schema of a schema, which holds it, so
  /// that the chain of bases of a schema lasts as long as the schema does. May be null.
  PropertyTableImp* schema() const { return schema_; }
  void set_schema(PropertyTableImp* schema);

  /// The asset that the schema pointer holds: the base schema of a schema; null for other kinds.
  const AssetPtr& held_schema() const { return held_schema_; }

  /// The name of the schema as a library's table of contents has it.
  const rux::string& base_schema_name() const { return base_schema_name_; }
  void set_base_schema_name(rux::string name) { base_schema_name_ = std::move(name); }

  /// Whether the library writes the asset's records at its next commit.
  bool needs_writing() const { return needs_writing_; }
  void set_needs_writing(bool needs_writing) { needs_writing_ = needs_writing; }

  /// False only if no link has ever led to this asset, which spares a search for such links.
  bool may_be_connected() const { return may_be_connected_; }
  void NoteConnected() { may_be_connected_ = true; }

  /// The object of the type system that owns this asset.
  CalyxonAsset& cell() const { return *cell_; }

 private:
  friend AssetPtr CreateAssetByKind(PropertyContext& context, AssetKind kind);

  struct StoredPart {
    PropertyGroup group;
    RecordId record_id = kNoRecord;
    RecordState state = RecordState::kInMemory;
  };

  void Destroy() final;

  StoredPart& part(GroupId id) { return parts_.at(static_cast<std::size_t>(id)); }
  const StoredPart& part(GroupId id) const { return parts_.at(static_cast<std::size_t>(id)); }

  CalyxonAsset* cell_ = nullptr;
  PropertyContext* context_ = nullptr;
  RecordSource* record_source_ = nullptr;
  PropertyTableImp* schema_ = nullptr;
  AssetPtr held_schema_;
  std::array<StoredPart, std::size(kStoredGroups)> parts_;
  std::shared_ptr<PropertyGroup> read_only_ = std::make_shared<PropertyGroup>();
  rux::string name_;
  torvek::Namespace space_;
  AssetPtr base_;
  rux::string base_schema_name_;
  AssetKind kind_;
  bool pinned_ = false;
  bool needs_writing_ = false;
  bool may_be_connected_ = false;
};

/// A new asset without name, namespace, base or properties. Pin it before letting go of it, or it dies.
AssetPtr CreateAssetByKind(PropertyContext& context, AssetKind kind);

/// The asset behind a public interface; null for null, and for an object that is not ours.
template <class Interface>
PropertyTableImp* TableOf(Interface* asset) {
  return dynamic_cast<PropertyTableImp*>(asset);
}

template <class Interface>
const PropertyTableImp* TableOf(const Interface* asset) {
  return dynamic_cast<const PropertyTableImp*>(asset);
}

/// The asset as a public interface, with the reference that the host will release; null for null, and for an
/// asset of another kind.
template <class Interface>
Interface* HandToHost(AssetPtr asset) {
  if (!dynamic_cast<Interface*>(asset.get())) return nullptr;
  return dynamic_cast<Interface*>(asset.Detach());
}

}  // namespace quorvane::platform::assets
