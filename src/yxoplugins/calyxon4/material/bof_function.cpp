/*
 * Runs one converter row. The required inputs are checked first, then the first case that applies
 * is chosen, and ResultWriter stores its result. Choosing and writing are separate steps, so a
 * write that fails ends the converter and no later case is tried.
 */
#include "calyxon4/material/bof_function.h"

#include <limits>

#include "calyxon4/material/operator_evaluation.h"

namespace quorvane::platform::assets::converters {
namespace {

bool IsPresent(const Required& needed, const BlockScope& op) {
  return std::visit([&](const auto& typed) { return typed.Read(op).has_value(); }, needed.input);
}

/// The code of `input`, if it is from 0 to below `count`.
std::optional<std::size_t> ReadIndex(CodeInput input, std::size_t count, const BlockScope& op) {
  const std::optional<std::int32_t> code = input.Read(op);
  if (!code || *code < 0 || static_cast<std::size_t>(*code) >= count) return std::nullopt;
  return *code;
}

bool Holds(const std::optional<CodeTest>& test, const BlockScope& op) {
  if (!test) return true;
  // Without a code set, any code will do, even a negative one or one above 31.
  if (!test->codes) return test->input.Read(op).has_value();
  // The limit of 32 keeps the shift below defined. For codes 3 and 4 the set is 24: shifted by 4
  // it gives 1, which holds, and shifted by 5 it gives 0, which does not.
  const auto bit = ReadIndex(test->input, std::numeric_limits<std::uint32_t>::digits, op);
  return bit && (*test->codes >> *bit & 1U) != 0;
}

bool Applies(const Case& candidate, const BlockScope& op) {
  if (!Holds(candidate.condition.first, op) || !Holds(candidate.condition.second, op)) return false;
  const By* by = std::get_if<By>(&candidate.result);
  // A code outside the table passes the search on to the next case: with three scalars, code 3
  // does not apply.
  return !by || ReadIndex(by->input, by->count, op);
}

/// Writes the result of a case that applies.
struct ResultWriter {
  bool operator()(const Value& value) const { return Store(value, out); }
  bool operator()(const By& by) const {
    // Applies has already accepted this index, so value() does not throw.
    return Store(by.scalars[ReadIndex(by.input, by.count, op).value()], out);
  }
  bool operator()(ScalarInput input) const { return StoreIfPresent(input.Read(op)); }
  bool operator()(ColorInput input) const { return StoreIfPresent(input.Read(op)); }
  bool operator()(PassThrough passed) const { return ReadOperatorInput(op, passed.input, out); }
  bool operator()(Formula formula) const { return Store(formula(op), out); }

  bool StoreIfPresent(const auto& value) const { return value && Store(*value, out); }

  const BlockScope& op;
  torvek::Object out;
};

}  // namespace

bool BofFunction::operator()(const BlockScope& op, torvek::Object out) const {
  const auto is_present = [&](const Required& needed) { return IsPresent(needed, op); };
  if (!std::ranges::all_of(required, is_present)) return false;
  const Case* chosen =
      std::ranges::find_if(cases, [&](const Case& candidate) { return Applies(candidate, op); });
  // The test for the end must come first, since without a matching case there is nothing to
  // dereference.
  return chosen != cases.end() && std::visit(ResultWriter{op, out}, chosen->result);
}

}  // namespace quorvane::platform::assets::converters
