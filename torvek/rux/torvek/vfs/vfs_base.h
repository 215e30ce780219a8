#pragma once

#include <string_view>
#include <utility>

#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

namespace torvek::fs {

/// What all file systems do alike: they have a name, can be mounted, and copy through their own archives.
class VfsBase : public IVfs {
 public:
  fs_error copyFrom(std::string_view source, std::string_view destination) override;
  const rux::string& resourcePath() const final { return resource_; }
  RootFs* rootFs() const final { return root_; }
  bool isMounted() const final { return root_ != nullptr; }
  rux::string mountPath() const final;
  void attachRoot(RootFs* root) final { root_ = root; }

 protected:
  explicit VfsBase(rux::string resource) : resource_(std::move(resource)) {}

 private:
  rux::string resource_;
  RootFs* root_ = nullptr;
};

}  // namespace torvek::fs
