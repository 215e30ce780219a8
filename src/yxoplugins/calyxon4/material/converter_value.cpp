/*
 * Stores the result of a converter by visiting it with one overload for each kind of value. The
 * output's type is checked before anything is written, which is how a failed store leaves it
 * unchanged.
 */
#include "calyxon4/material/converter_value.h"

#include <algorithm>
#include <utility>

#include "calyxon4/services/number_text.h"
#include "calyxon4/services/unit_names.h"
#include "rux/common/string.h"
#include "rux/torvek/array.h"
#include "rux/torvek/binder/object_cast.h"

namespace quorvane::platform::assets::converters {
namespace {

class Writer {
 public:
  explicit Writer(torvek::Object out) : out_(out) {}

  bool operator()(Fail /*fail*/) const { return false; }
  // Succeeds whatever type the output has, since it is not looked at.
  bool operator()(Leave /*leave*/) const { return true; }
  bool operator()(double scalar) const { return Assign(scalar); }
  bool operator()(Integer integer) const { return Assign(integer.value); }
  bool operator()(bool flag) const { return Assign(flag); }
  bool operator()(std::string_view text) const { return Assign(rux::string(text)); }
  bool operator()(const torvek::Color4& color) const { return Assign(color); }
  bool operator()(Inches length) const { return Assign(torvek::UnitsValue{UnitType::kInch, length.value}); }
  bool operator()(torvek::ConstObject original) const { return out_.tryAssign(original); }

  bool operator()(const Rgb& color) const {
    // The alpha comes from the colour already stored, so the output is read before it is replaced.
    const auto* old = torvek::object_cast<torvek::Color4>(out_);
    return old && Assign(torvek::Color4{{color.red, color.green, color.blue, old->back()}});
  }

  bool operator()(Path path) const {
    torvek::Array* list = ListOf<rux::string>();
    if (!list) return false;
    // An empty list gets one element to write to; in a longer one, those after the first stay.
    if (list->empty()) list->resize(1);
    list->elements<rux::string>().front().assign(path.text);
    return true;
  }

  bool operator()(NumberedPath path) const {
    // Numbers below ten get a leading zero: 7 ends the path in "07.png", 12 in "12.png".
    const rux::string digits = (path.number < 10 ? "0" : "") + NumberToString(path.number);
    return (*this)(Path{path.stem + digits + ".png"});
  }

  bool operator()(Scalars scalars) const {
    torvek::Array* list = ListOf<double>();
    if (!list) return false;
    // Resizing first makes the copy fit exactly and drops surplus old elements.
    list->resize(scalars.values.size());
    std::ranges::copy(scalars.values, list->elements<double>().begin());
    return true;
  }

 private:
  template <class T>
  bool Assign(T value) const {
    // The cast gives null unless the output holds exactly this type, so an integer is not stored
    // in a scalar.
    T* stored = torvek::object_cast<T>(out_);
    if (stored) *stored = std::move(value);
    return stored != nullptr;
  }

  template <class T>
  torvek::Array* ListOf() const {
    // The element type is checked too, so a list of texts is refused for scalars.
    auto* list = torvek::object_cast<torvek::Array>(out_);
    return list && torvek::IsNativeType<T>(list->type()) ? list : nullptr;
  }

  torvek::Object out_;
};

}  // namespace

bool Store(const Value& value, torvek::Object out) { return std::visit(Writer(out), value); }

}  // namespace quorvane::platform::assets::converters
