#pragma once

#include <optional>
#include <string_view>

#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/material/implementation_rules.h"

namespace quorvane::platform::assets {

/// A place in the evaluation of rules for one simple material: the block at hand, and those that led to it.
/// Rules files may name blocks in a circle, so every block is reached through Enter.
class BlockScope {
 public:
  /// The most blocks that are evaluated within each other.
  static constexpr int kMaxDepth = 32;

  /// The outermost scope, which has no block.
  BlockScope(const ImplementationRules& rules, const AssetInstance& source)
      : rules_(rules), source_(source) {}

  /// The scope of the block `name`, which must not outlive this one. Nothing if there is no such block, if it
  /// is being evaluated already, or if it would lie too deep.
  std::optional<BlockScope> Enter(std::string_view name) const;

  const ImplementationRules& rules() const { return rules_; }
  const AssetInstance& source() const { return source_; }

  /// Only of a scope that was entered.
  const ImplementationBlock& block() const { return *block_; }

 private:
  const ImplementationRules& rules_;
  const AssetInstance& source_;
  const ImplementationBlock* block_ = nullptr;
  const BlockScope* outer_ = nullptr;
};

}  // namespace quorvane::platform::assets
