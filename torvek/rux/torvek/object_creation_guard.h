#pragma once

#include <utility>

#include "rux/common/ext_heap.h"
#include "rux/common/heap.h"
#include "rux/torvek/object.h"

namespace torvek {

/// Holds the block of an object that is being made, and undoes the work unless release() is reached.
class ObjectCreationGuard {
 public:
  /// Allocates a block for `type`, which must be laid out.
  ObjectCreationGuard(Type type, rux::heap& heap) : type_(type), heap_(heap) { allocate(); }
  ObjectCreationGuard(const ObjectCreationGuard&) = delete;
  ObjectCreationGuard& operator=(const ObjectCreationGuard&) = delete;
  ~ObjectCreationGuard() {
    if (hasData()) discard();
  }

  /// Takes a fresh block in place of the one held, if any.
  void allocate();
  /// Constructs the value in the block and notes that.
  Object construct(rux::ext_heap& ext_heap);

  void setConstructed() { constructed_ = true; }
  bool constructed() const { return constructed_; }
  bool hasData() const { return data_ != nullptr; }

  /// Hands the block to the caller.
  void* release() {
    constructed_ = false;
    return std::exchange(data_, nullptr);
  }

 private:
  void discard();

  Type type_;
  rux::heap& heap_;
  void* data_ = nullptr;
  bool constructed_ = false;
};

}  // namespace torvek
