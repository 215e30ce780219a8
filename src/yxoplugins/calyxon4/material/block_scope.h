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

  /// The most blocks that one evaluation enters. A few that each name the next twice would take years.
  static constexpr int kMaxBlocks = 10000;

  /// The outermost scope, which has no block.
  BlockScope(const ImplementationRules& rules, const AssetInstance& source)
      : rules_(rules), source_(source) {}

  /// The scope of the block `name`, which must not outlive this one. Nothing if there is no such block, if it
  /// is being evaluated already, if it would lie too deep, or if too many have been entered.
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
  mutable int blocks_entered_ = 0;  ///< Counted by the outermost scope.
};

}  // namespace quorvane::platform::assets
