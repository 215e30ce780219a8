/*
 * Fills an asset's properties from a block of mapping rules. EvaluateBlock enters the block, looks
 * up the destination of an entry in the target and hands both to the function for the entry's
 * kind, which copies a source property, assigns a constant, runs an operator or builds a nested
 * asset. A nested asset is filled by a further call of EvaluateBlock, so the scope that is passed
 * down is what ends circles and limits the recursion.
 */
#include "calyxon4/material/block_evaluation.h"

#include <optional>

#include "calyxon4/material/nested_asset.h"
#include "calyxon4/material/operator_evaluation.h"
#include "calyxon4/properties/asset_copies.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/texts_from_file.h"
#include "calyxon4/properties/type_registry.h"
#include "calyxon4/services/text.h"

namespace quorvane::platform::assets {
namespace {

/// The value, if it is of the same kind, and a clone of the connected asset.
void CopyValueAndConnection(const PropertyBase& from, PropertyBase& to) {
  // A mismatch skips only the value; the connection below is still carried over.
  if (from.GetType() == to.GetType() && torvek::HaveSameType(from.data(), to.data())) {
    to.data().assign(from.data());
    CopyTextsFromFile(from, to);
  }

  // Only the first connection counts. Without an asset there, the destination keeps its own
  // connection and its enabled state.
  AssetInstance* connected = AsInstance(from.ConnectedAt(0));
  if (!connected) return;
  // The enabled state follows only together with a clone, so a failed clone changes neither of the
  // two.
  if (const AssetPtr clone = CloneInstance(*connected, FindTmpAssetNamespace(*connected), NewUuidString())) {
    to.Connect(clone.get());
    to.SetEnabled(from.IsEnabled());
  }
}

/// The result of the operator that `entry` names, whatever its kind; empty if that fails.
rux::string EvaluateName(const BlockScope& scope, const MapEntry& entry) {
  rux::string name;
  const torvek::Type text_type = scope.source().context().TypeRegistry().DataType(ValueClass::kStringValue);
  // The object wraps the local string, so the operator writes straight into it. The outcome needs
  // no check here, because callers take an empty name as the failure.
  EvaluateOperatorInto(scope, entry.source, {text_type, &name});
  return name;
}

/// The asset that the "asset_name" of `choice` names, filled by the block that its "bindings_name" names.
AssetPtr BuildNestedAsset(MaterialContext& context, const BlockScope& scope,
                          const ImplementationBlock& choice) {
  const MapEntry* asset_entry = choice.FindEntry("asset_name");
  const MapEntry* bindings_entry = choice.FindEntry("bindings_name");
  if (!asset_entry || !bindings_entry) return nullptr;

  // Both operators run before either name is tested, so an empty asset name does not keep the
  // second from running.
  const rux::string asset_name = EvaluateName(scope, *asset_entry);
  const rux::string bindings_name = EvaluateName(scope, *bindings_entry);
  if (asset_name.empty() || bindings_name.empty()) return nullptr;

  const IntrusivePtr<AssetInstance> asset = CreateNestedAsset(context, asset_name);
  // The asset is dropped only if its block cannot be entered. If the bindings lead back to a block
  // that is still being evaluated, Enter refuses it, and the caller falls back to "property_name".
  // Single entries that fail inside the block do not count.
  if (!asset || !EvaluateBlock(context, scope, bindings_name, *asset)) return nullptr;
  return asset;
}

void EvaluateInterfaceEntry(const BlockScope& scope, std::string_view source_name, PropertyBase* to) {
  const PropertyBase* from = scope.source().FindPropertyOrAlias(source_name);
  if (from && to) CopyValueAndConnection(*from, *to);
}

void EvaluateConstantEntry(const BlockScope& scope, std::string_view constant_name, PropertyBase* to) {
  const torvek::ConstObject constant = scope.rules().FindConstant(constant_name);
  // Nothing is converted: an integer constant meant for a scalar property is skipped.
  if (to && torvek::HaveSameType(constant, to->data())) to->data().assign(constant);
}

// Without a destination the operator does not run at all, unlike those of a bindings entry.
void EvaluateOperatorEntry(const BlockScope& scope, std::string_view block_name, PropertyBase* to) {
  if (to) EvaluateOperatorInto(scope, block_name, to->data());
}

/// Connects a new asset or, failing that, copies the property that "property_name" names. The operators run,
/// and may report, even without a destination.
void EvaluateBindingsEntry(MaterialContext& context, const BlockScope& scope, std::string_view block_name,
                           PropertyBase* to) {
  // The choice is looked up without Enter, so it adds nothing to the depth or to the number of
  // blocks entered. Only the block that its "bindings_name" leads to is entered, in
  // BuildNestedAsset.
  const ImplementationBlock* choice = scope.rules().FindBlock(block_name);
  if (!choice) return;

  const AssetPtr asset = BuildNestedAsset(context, scope, *choice);
  // An asset built for a null destination is dropped here, and the fallback still evaluates its
  // name; EvaluateInterfaceEntry then ignores the null.
  if (asset && to) {
    to->Connect(asset.get());
    to->SetEnabled(true);
  } else if (const MapEntry* property_entry = choice->FindEntry("property_name")) {
    EvaluateInterfaceEntry(scope, EvaluateName(scope, *property_entry), to);
  }
}

}  // namespace

bool EvaluateBlock(MaterialContext& context, const BlockScope& outer, std::string_view name,
                   AssetInstance& target) {
  // Scopes entered further down point back to this one, so it has to stay in this frame until the
  // loop is done.
  const std::optional<BlockScope> scope = outer.Enter(name);
  if (!scope) return false;
  for (const auto& [destination, entry] : scope->block().entries) {
    // This is null if the target has no such property. The entry is passed on all the same, and
    // the functions below check for it.
    PropertyBase* to = target.FindPropertyOrAlias(destination);
    switch (entry.kind) {
      case MapKind::kInterface: EvaluateInterfaceEntry(*scope, entry.source, to); break;
      case MapKind::kConstant: EvaluateConstantEntry(*scope, entry.source, to); break;
      case MapKind::kOperator: EvaluateOperatorEntry(*scope, entry.source, to); break;
      case MapKind::kBindings: EvaluateBindingsEntry(context, *scope, entry.source, to); break;
    }
  }
  return true;
}

}  // namespace quorvane::platform::assets
