#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <variant>

#include "calyxon4/material/block_scope.h"
#include "calyxon4/material/converter_input.h"
#include "calyxon4/material/converter_value.h"

// A converter is a row of constant data: its name, the inputs that it fails without, and its cases.
//
//   {"SomeGlossBOF", {kType, kFinish}, {
//       {Is(kType, 3, 4), By(kFinish, {0.9F, 0.6F, 0.225F})},  // a scalar for finish 0, 1 and 2
//       {Is(kType, 5) & Is(kFinish, 3), 0.275F},
//       {Is(kType, 7), SomeFormula}}},
//
// The first case that applies gives the result; without one the converter fails.
//
// Renderers get these numbers bit for bit. 0.9F is the nearest float, widened, which is not 0.9, and each
// formula keeps its precision and its order of operations.
namespace quorvane::platform::assets::converters {

/// Holds if the input is there and has one of some codes.
struct CodeTest {
  CodeInput input;
  std::optional<std::uint32_t> codes;  ///< Bit n stands for code n. Without them, any code will do.
};

/// Holds if all its tests do.
struct Condition {
  std::optional<CodeTest> first;
  std::optional<CodeTest> second;
};

inline constexpr Condition kAlways{};
inline constexpr Condition kOtherwise{};

consteval Condition Is(CodeInput input, std::same_as<int> auto... codes) {
  return {CodeTest{input, ((1U << codes) | ...)}, std::nullopt};
}

consteval Condition IsAny(CodeInput input) { return {CodeTest{input, std::nullopt}, std::nullopt}; }

/// For conditions of one test each.
consteval Condition operator&(const Condition& a, const Condition& b) { return {a.first, b.first}; }

/// The scalars for the codes 0, 1, 2... of an input. For any other code the case does not apply.
struct By {
  static constexpr std::size_t kMaxCodes = 5;

  constexpr By(CodeInput key, std::initializer_list<double> values) : input(key), count(values.size()) {
    std::copy(values.begin(), values.end(), scalars.begin());
  }

  CodeInput input;
  std::size_t count;
  std::array<double, kMaxCodes> scalars{};
};

/// Whatever ReadOperatorInput gives for this input.
struct PassThrough {
  std::string_view input;
};

using Formula = Value (*)(const BlockScope& op);

struct Case {
  /// An input stands for its value, and fails if it is missing.
  using Result = std::variant<Value, By, ScalarInput, ColorInput, PassThrough, Formula>;

  // Here and in Required: g++ 12 takes a variant in a constant initializer list only from a consteval call.
  consteval Case(Condition when, Result then) : condition(when), result(then) {}

  Condition condition;
  Result result;
};

/// An input without which a converter fails, even if no case uses it.
struct Required {
  consteval Required(auto typed) : input(typed) {}

  std::variant<CodeInput, ScalarInput, ColorInput> input;
};

/// A converter, which derives one rendering parameter from the parameters of a simple material.
struct BofFunction {
  /// Writes the parameter to `out`. False, with `out` unchanged, if an input is missing or has a value
  /// without a case, or if `out` has another type than the parameter.
  bool operator()(const BlockScope& op, torvek::Object out) const;

  std::string_view name;
  std::initializer_list<Required> required;
  std::initializer_list<Case> cases;
};

}  // namespace quorvane::platform::assets::converters
