/*
 * Builds an alias step by step and hands it to a namespace. The setters write through the current
 * record and return the assembler for chaining; begin() drops whatever was set before and starts
 * afresh.
 */
#include "rux/torvek/type_alias_assembler.h"

namespace torvek {

TypeAliasAssembler& TypeAliasAssembler::begin() {
  current_ = std::make_unique<TypeAliasImp>();
  return *this;
}

TypeAliasAssembler& TypeAliasAssembler::setName(const rux::string& name) {
  current_->name = name;
  return *this;
}

TypeAliasAssembler& TypeAliasAssembler::setTypeName(const rux::string& path) {
  current_->type_name = path;
  return *this;
}

TypeAliasAssembler& TypeAliasAssembler::setType(Type type) {
  current_->type = type;
  return *this;
}

TypeAliasAssembler& TypeAliasAssembler::setParent(Namespace parent) {
  current_->parent = parent.imp();
  return *this;
}

TypeAlias TypeAliasAssembler::adoptBy(Namespace parent) {
  TypeAliasImp* adopted = parent.imp()->aliases.adopt(current_);
  // Written after adoption, so this owner replaces one given through setParent.
  adopted->parent = parent.imp();
  return TypeAlias(adopted);
}

}  // namespace torvek
