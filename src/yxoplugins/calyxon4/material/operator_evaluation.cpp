/*
 * Computes the values that rules operators stand for. EvaluateOperatorInto finds the converter by
 * the block's function name and runs it, and ReadOperatorInput fetches an input for it. An input
 * mapped to another operator leads back to EvaluateOperatorInto, so the two recurse through
 * chained operators and pass the same `out` down.
 */
#include "calyxon4/material/operator_evaluation.h"

#include <optional>

#include "calyxon4/material/bof_table.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/services/report.h"

namespace quorvane::platform::assets {

bool EvaluateOperatorInto(const BlockScope& outer, std::string_view name, torvek::Object out) {
  const std::optional<BlockScope> op = outer.Enter(name);
  // Silent, unlike the unknown function below, which is reported.
  if (!op) return false;
  const rux::string& function = op->block().function;
  const auto row = BofTable().find(function.view());
  if (row == BofTable().end()) return Refuse("Unsupported operator function:", function);
  return row->second(*op, out);
}

bool ReadOperatorInput(const BlockScope& op, std::string_view name, torvek::Object out) {
  const MapEntry* entry = op.block().FindEntry(name);
  if (!entry) return false;
  switch (entry->kind) {
    case MapKind::kInterface: {
      const PropertyBase* property = op.source().FindPropertyOrAlias(entry->source);
      // A reference property is turned down before its data is looked at, whatever type `out` has.
      return property && property->GetType() != PropertyValueType::Reference &&
             out.tryAssign(property->data());
    }
    case MapKind::kConstant: return out.tryAssign(op.rules().FindConstant(entry->source));
    case MapKind::kOperator: return EvaluateOperatorInto(op, entry->source, out);
    // Bindings fill a whole asset and have no single value to copy, so this case goes on to the
    // report below.
    case MapKind::kBindings: break;
  }
  return Refuse("Binding table cannot be referenced from operators");
}

}  // namespace quorvane::platform::assets
