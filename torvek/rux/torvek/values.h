#pragma once

#include <array>
#include <cstdint>

#include "rux/common/iarchive.h"

// The built-in value types that neither the language nor the support library has.
namespace torvek {

/// The values of "long" and "ulong": 32 bits on every platform, yet types distinct from "int" and "uint".
enum class Long : std::int32_t {};
enum class ULong : std::uint32_t {};

// Arrays of doubles under names of their own: Color3{{r, g, b}}, color[0], color.data().
struct Color3 : std::array<double, 3> {};
struct Color4 : std::array<double, 4> {};
struct Vector3 : std::array<double, 3> {};
struct Vector4 : std::array<double, 4> {};
struct Matrix44 : std::array<double, 16> {};

struct UnitsValue {
  std::uint32_t unit;
  double value;
};

/// The first difference decides; a NaN met before it leaves the colours unordered.
bool operator<(const Color3& a, const Color3& b);
bool operator<(const Color4& a, const Color4& b);

/// The first difference decides; a NaN is passed over.
bool operator<(const Vector3& a, const Vector3& b);
bool operator<(const Vector4& a, const Vector4& b);
bool operator<(const Matrix44& a, const Matrix44& b);

/// By value, then by unit. Nothing is converted.
bool operator<(const UnitsValue& a, const UnitsValue& b);

/// Twelve bytes: the unit, then the value. load() throws read_failed if the stream ends early.
void save(rux::archive::writer& writer, const UnitsValue& value);
void load(rux::archive::reader& reader, UnitsValue& value);

}  // namespace torvek
