/*
 * Copies the description of one type into another record, leaving the destination's name and owner
 * alone.
 */
#include "rux/torvek/type_imp.h"

namespace torvek {

void TypeImp::copyFrom(const TypeImp& source, TypeImp& destination) {
  const bool source_is_copy = !source.model_name.empty();
  destination.items = source.items;
  destination.args = source.args;
  destination.model_name = source_is_copy ? source.model_name : source.name;
  // A copy of a copy points to the first model, not to the copy between. The pointer is not
  // owning, so the model must outlive the copy.
  destination.model = source_is_copy ? source.model : &source;
  destination.size = source.size;
  destination.alignment = source.alignment;
  destination.extra1 = source.extra1;
  destination.extra2 = source.extra2;
  destination.base_count = source.base_count;
  destination.unbound_count = source.unbound_count;
  destination.pod = source.pod;
  destination.methods = source.methods;
}

}  // namespace torvek
