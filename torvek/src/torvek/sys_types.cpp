/*
 * Fills the namespace "sys" with the built-in types and gives each an alias in the parent of
 * "sys", so that both "int" and "sys.int" lead to it. Plain types come from a table of names and
 * methods. The types built from others follow, since they look up "pointer" and "type" by name.
 * One assembler serves them in turn, and each Publish leaves it ready for the next begin.
 */
#include "rux/torvek/sys_types.h"

#include <cstdint>

#include "rux/torvek/binder/primitive_methods.h"
#include "rux/torvek/namespace_assembler.h"
#include "rux/torvek/type_alias_assembler.h"
#include "rux/torvek/type_assembler.h"

namespace torvek {
namespace {

struct SysType {
  const char* name;
  const TypeMethods* methods;
};

template <class T>
constexpr SysType Row(const char* name) {
  return {name, &PrimitiveMethods<T>::instance()};
}

// Two names may share one methods instance, as "int" and "int32" do, yet each row becomes a type
// of its own.
constexpr SysType kSysTypeTable[] = {
    Row<bool>("bool"),
    Row<std::int16_t>("short"),
    Row<std::uint16_t>("ushort"),
    Row<std::int32_t>("int"),
    Row<std::uint32_t>("uint"),
    Row<Long>("long"),
    Row<ULong>("ulong"),
    Row<std::int64_t>("longlong"),
    Row<std::uint64_t>("ulonglong"),
    Row<float>("float"),
    Row<double>("double"),
    Row<std::int8_t>("int8"),
    Row<std::uint8_t>("uint8"),
    Row<std::int16_t>("int16"),
    Row<std::uint16_t>("uint16"),
    Row<std::int32_t>("int32"),
    Row<std::uint32_t>("uint32"),
    Row<std::int64_t>("int64"),
    Row<std::uint64_t>("uint64"),
    Row<std::uint8_t>("byte"),
    Row<void*>("pointer"),
    Row<Type>("type"),
    Row<rux::string>("string"),
    Row<Matrix44>("matrix44"),
    Row<Color3>("color3"),
    Row<Color4>("color4"),
    Row<UnitsValue>("units_value"),
    Row<Vector3>("vector3"),
    Row<Vector4>("vector4"),
    Row<rux::buffer>("byte_buffer"),
};

// Finishes the type in `sys` and gives it its alias in the root.
void Publish(TypeAssembler& assembler, Namespace sys) {
  // The type has to be owned by the namespace before its alias is made, because fullName() builds
  // the path from the owner.
  const Type type = assembler.layout().adoptBy(sys);
  TypeAliasAssembler().setName(type.name()).setTypeName(type.fullName()).setType(type).adoptBy(sys.parent());
}

}  // namespace

void RegisterSysTypes(RootHolder& holder) {
  const Namespace sys = NamespaceAssembler().setName("sys").adoptBy(holder.root());
  TypeAssembler assembler;
  for (const SysType& row : kSysTypeTable) Publish(assembler.begin(row.methods).setName(row.name), sys);

  const Type pointer = sys.findTypeOrAlias("pointer");
  const Type type = sys.findTypeOrAlias("type");
  // The null type leaves "ref_type" unbound, so this type is published with an unbound count of 1.
  Publish(assembler.begin().setName("ref").addArg("ref_type", "", Type()).addItem("to", "pointer", pointer),
          sys);
  Publish(assembler.begin()
              .setName("dynamic_ref")
              .addItem("to", "pointer", pointer)
              .addItem("type", "type", type),
          sys);
  Publish(
      assembler.begin(&PrimitiveMethods<Array>::instance()).setName("array").addArg("value_type", "", Type()),
      sys);
}

}  // namespace torvek
