/*
 * Enters a block after walking the enclosing scopes outwards, which finds circles and measures the
 * depth.
 */
#include "calyxon4/material/block_scope.h"

namespace quorvane::platform::assets {

std::optional<BlockScope> BlockScope::Enter(std::string_view name) const {
  BlockScope inner(rules_, source_);
  inner.block_ = rules_.FindBlock(name);
  inner.outer_ = this;
  if (!inner.block_) return std::nullopt;

  int depth = 1;
  const BlockScope* scope = this;
  for (; scope->block_; scope = scope->outer_) {
    // The depth includes the new block: 32 nested blocks pass, a 33rd does not.
    if (scope->block_ == inner.block_ || ++depth > kMaxDepth) return std::nullopt;
  }
  // The walk ended at the outermost scope, whose count all scopes within it share.
  if (scope->blocks_entered_ == kMaxBlocks) return std::nullopt;
  ++scope->blocks_entered_;
  return inner;
}

}  // namespace quorvane::platform::assets
