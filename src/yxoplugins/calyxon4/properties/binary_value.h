#pragma once

#include <cstdint>

#include "calyxon4/properties/value_template.h"
#include "rux/common/buffer.h"

namespace quorvane::platform::assets {

class BinaryValue final : public ValueTemplate<ValueClass::kBinaryValue, IProperty::IBinaryValue> {
 public:
  std::uint64_t GetSize(std::uint64_t index) const override;
  const void* GetData(std::uint64_t index) const override;
  bool Set(const void* bytes, std::uint64_t size, std::uint64_t index) override;
};

}  // namespace quorvane::platform::assets
