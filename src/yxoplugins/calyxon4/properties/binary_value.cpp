#include "calyxon4/properties/binary_value.h"

#include <cstring>
#include <new>

namespace quorvane::platform::assets {

std::uint64_t BinaryValue::GetSize(std::uint64_t /*index*/) const { return data().as<rux::buffer>().size(); }

const void* BinaryValue::GetData(std::uint64_t /*index*/) const {
  const auto& stored = data().as<rux::buffer>();
  return stored.empty() ? nullptr : stored.data();
}

bool BinaryValue::Set(const void* bytes, std::uint64_t size, std::uint64_t index) {
  if (index != 0) return Refuse(kInvalidDimension);
  if (size > kMaxValueSize || (!bytes && size > 0)) return false;
  auto& stored = data().as<rux::buffer>();
  try {
    stored.set_size(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // `bytes` may be some of the stored ones. Those are no more than there were, so they have not moved.
  if (size > 0) std::memmove(stored.data(), bytes, size);
  return true;
}

}  // namespace quorvane::platform::assets
