/*
 * Gives tests a root namespace with the built-in types and short ways to build array and record
 * types, to make objects and to move them through archives. The builders adopt their new types
 * into that same root, and the objects lie on the heap that the type holder uses too. A native
 * probe type lets a test see when a value is destroyed.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "helpers/counting_heap.h"
#include "rux/common/archive/memory.h"
#include "rux/torvek/binder/primitive_methods.h"
#include "rux/torvek/heap_object.h"
#include "rux/torvek/sys_types.h"
#include "rux/torvek/type_assembler.h"

namespace test {

/// A tree with the built-in types, whose objects lie on a heap that checks every free and must end empty.
class TypeTree : public testing::Test {
 protected:
  TypeTree() { torvek::RegisterSysTypes(holder_); }

  torvek::Type TypeOf(std::string_view path) const { return root_.ResolveTypePath(path); }

  torvek::Type ArrayOf(torvek::Type element) const {
    torvek::TypeAssembler assembler;
    assembler.setName(element.name() + "_array").copyFrom(TypeOf("array")).addArg("value_type", "", element);
    return assembler.layout().adoptBy(root_);
  }

  torvek::Type Composite(std::initializer_list<torvek::Type> members) const {
    torvek::TypeAssembler assembler;
    for (const torvek::Type member : members) assembler.addItem(member.name(), member.name(), member);
    return assembler.setName("record").layout().adoptBy(root_);
  }

  torvek::HeapObject Make(torvek::Type type) const { return {type, holder_}; }

  template <class T>
  torvek::HeapObject Make(std::string_view type, const T& value) const {
    torvek::HeapObject made = Make(TypeOf(type));
    // The cast gives null when T is not the native type, so a wrong pairing of name and value
    // throws before anything is written.
    T* place = torvek::object_cast<T>(made.get());
    if (!place) throw std::invalid_argument("not the native type of " + std::string(type));
    *place = value;
    return made;
  }

  static std::string Saved(torvek::ConstObject object) {
    rux::archive::mem_write_archive out;
    object.save(out);
    return std::string(rux::as_text(out.content()));
  }

  /// Answers the number of bytes read.
  std::size_t Load(torvek::Object object, std::string_view bytes) {
    rux::archive::buffer_in in(rux::as_bytes(bytes));
    object.load(in, heap_, ext_heap_);
    return in.offset();
  }

  // The order matters: the holder is built from both heaps, and as the later member it is
  // destroyed while its heap still exists.
  CountingHeap heap_;
  rux::ext_heap& ext_heap_ = *rux::get_dummy_extern_heap();
  torvek::RootHolder holder_{"test", heap_, ext_heap_};
  const torvek::Namespace root_ = holder_.root();
};

/// A native value that runs an action when it is destroyed.
struct Probe {
  ~Probe() {
    // Calling an empty std::function throws, and a throw out of this destructor would end the
    // program, so a probe without an action does nothing.
    if (on_destruct) on_destruct();
  }

  static torvek::Type Register(torvek::Namespace space) {
    return torvek::TypeAssembler(&torvek::PrimitiveMethods<Probe>::instance())
        .setName("probe")
        .adoptBy(space);
  }

  std::function<void()> on_destruct;
};

template <class Listing>
std::vector<std::string> NamesOf(const Listing& listing) {
  std::vector<std::string> names;
  for (const auto& entry : listing) names.emplace_back(entry.name());
  return names;
}

}  // namespace test
