/*
 * Builds a namespace record, then hands it to a parent or moves its contents into an existing
 * namespace. Records carry a pointer back to their holder, which has to change whenever they move.
 */
#include "rux/torvek/namespace_assembler.h"

namespace torvek {
namespace {

constexpr rux::throw_site kNameTaken{"torvek/src/torvek/namespace", 404};

template <class Map>
void RequireFreeNames(const Map& source, const Map& target) {
  for (const auto& entry : source) {
    if (target.contains(entry.first)) {
      rux::raise<conflict_namespace_child_name>(kNameTaken, "name existed in target namesapce", entry.first);
    }
  }
}

template <class Record>
void MoveRecords(RecordMap<Record>& source, RecordMap<Record>& target, NamespaceImp* Record::*link,
                 Namespace holder) {
  // Links are set while the entries are still in source; after the merge they can no longer be
  // reached from there.
  for (const auto& entry : source.entries()) (*entry.second).*link = holder.imp();
  target.merge(source);
}

}  // namespace

NamespaceAssembler& NamespaceAssembler::setName(const rux::string& name) {
  current_->name = name;
  return *this;
}

// Sets only the link upwards; adoptBy is what enters the record among the parent's children.
NamespaceAssembler& NamespaceAssembler::setParent(Namespace parent) {
  current_->parent = parent.imp();
  return *this;
}

Namespace NamespaceAssembler::adoptBy(Namespace parent) {
  NamespaceImp* adopted = parent.imp()->children.adopt(current_);
  adopted->parent = parent.imp();
  return Namespace(adopted);
}

NamespaceAssembler& NamespaceAssembler::MergeNamespace(Namespace target) {
  NamespaceImp& from = *current_;
  NamespaceImp& to = *target.imp();
  // Every check comes before the first move, so a conflict leaves both namespaces unchanged. Names
  // are compared within one kind only.
  RequireFreeNames(from.types.entries(), to.types.entries());
  RequireFreeNames(from.children.entries(), to.children.entries());
  RequireFreeNames(from.aliases.entries(), to.aliases.entries());
  RequireFreeNames(from.objects, to.objects);

  MoveRecords(from.types, to.types, &TypeImp::owner, target);
  MoveRecords(from.children, to.children, &NamespaceImp::parent, target);
  MoveRecords(from.aliases, to.aliases, &TypeAliasImp::parent, target);
  // Objects have no link to their namespace, so merging the maps is enough.
  to.objects.merge(from.objects);
  return *this;
}

}  // namespace torvek
