/*
 * Orders colours, vectors, matrices and values with units, and stores the last of these in
 * archives. Colours are compared by the sign of a difference, the vectors and matrices by the
 * elements themselves, which matters for NaN.
 */
#include "rux/torvek/values.h"

#include <algorithm>
#include <cstddef>

#include "rux/common/archive/binary.h"

namespace torvek {
namespace {

template <std::size_t kCount>
bool FirstDifferenceIsNegative(const std::array<double, kCount>& a, const std::array<double, kCount>& b) {
  for (std::size_t index = 0; index < kCount; ++index) {
    const double difference = a[index] - b[index];
    // A NaN difference also counts as unequal and ends the search with false.
    if (difference != 0) return difference < 0;
  }
  return false;
}

template <std::size_t kCount>
bool FirstOrderedPairIsLess(const std::array<double, kCount>& a, const std::array<double, kCount>& b) {
  // A NaN pair is less in neither direction here, so the comparison goes on to the next pair.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

bool operator<(const Color3& a, const Color3& b) { return FirstDifferenceIsNegative(a, b); }
bool operator<(const Color4& a, const Color4& b) { return FirstDifferenceIsNegative(a, b); }
bool operator<(const Vector3& a, const Vector3& b) { return FirstOrderedPairIsLess(a, b); }
bool operator<(const Vector4& a, const Vector4& b) { return FirstOrderedPairIsLess(a, b); }
bool operator<(const Matrix44& a, const Matrix44& b) { return FirstOrderedPairIsLess(a, b); }

bool operator<(const UnitsValue& a, const UnitsValue& b) {
  const double difference = a.value - b.value;
  if (difference < 0) return true;
  // Reached for equal values, and for a NaN difference too. Units are then ordered by the sign of
  // their 32-bit difference: 3 against 5 gives -2, so 3 comes first.
  return !(difference > 0) && static_cast<std::int32_t>(a.unit - b.unit) < 0;
}

void save(rux::archive::writer& writer, const UnitsValue& value) {
  // load() reads in this same order, unit before value.
  rux::archive::save_u32(writer, value.unit);
  rux::archive::save_value(writer, value.value);
}

void load(rux::archive::reader& reader, UnitsValue& value) {
  value.unit = rux::archive::load_u32(reader);
  value.value = rux::archive::load_value<double>(reader);
}

}  // namespace torvek
