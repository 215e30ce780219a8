/*
 * Parses a rules file into blocks, map entries and constants from a stream of XML events. Each
 * start event is looked up by tag in a table of handlers, which write straight into the
 * ImplementationRules being filled. A stack of open elements, shared by all events, tells a map
 * element which block it belongs to, so blocks have to be stored before their children arrive.
 */
#include "calyxon4/material/rules_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "calyxon4/services/number_text.h"
#include "calyxon4/services/text.h"
#include "calyxon4/services/xml_handler.h"
#include "rux/torvek/values.h"

namespace quorvane::platform::assets {
namespace {

constexpr std::string_view kNameAttribute = "name";

/// A map element belongs to the child of the document element that it lies in.
constexpr std::size_t kBlockLevel = 1;

// Only this exact spelling is true; "True" and "1" silently read as false.
bool ReadBoolean(std::string_view text) { return text == "true"; }
rux::string ReadText(std::string_view text) { return rux::string(text); }

/// Fills one ImplementationRules from the events of one document.
class PImpl final : public IXmlCallBack {
 public:
  PImpl(const CalyxonTypeRegistry& registry, ImplementationRules& rules)
      : registry_(registry), rules_(rules) {}

  void OnXmlEvent(const XmlElementStack& elements, const rux::string& name, const rux::string& text,
                  const XmlAttributeMap& attributes, bool is_start) override;

  template <bool IsOperator>
  void OnBlockElement(const XmlAttributeMap& attributes) {
    const rux::string* name = FindAttribute(attributes, kNameAttribute);
    const rux::string* function = FindAttribute(attributes, IsOperator ? "function" : "target");
    if (!name || !function) return;
    // try_emplace leaves an earlier block of that name as it is, and as map elements find their
    // block by name, those of the second one join the first. Operators and bindings share this
    // map, so their names can collide as well.
    rules_.blocks.try_emplace(*name, ImplementationBlock{*name, *function, IsOperator, {}});
  }

  template <MapKind Kind>
  void OnMapElement(const XmlAttributeMap& attributes) {
    const rux::string* source = FindAttribute(attributes, "source");
    const rux::string* destination = FindAttribute(attributes, "destination");
    if (!source || !destination || open_elements_.size() <= kBlockLevel) return;
    // For a map in the operator "gloss" the stack is "implementation", "gloss", "map_interface",
    // so index 1 gives "gloss". Deeper nesting does not change the owner.
    const auto block = rules_.blocks.find(open_elements_[kBlockLevel]);
    // A block that was skipped for a missing attribute is not found here, so its map elements are
    // dropped, unless another block of that name has been stored.
    if (block == rules_.blocks.end()) return;
    block->second.entries.emplace(*destination, MapEntry{*source, *destination, Kind});
  }

  // `Read` is the function that turns the text into the constant's C++ type, and ValueOf() then
  // pairs that value with a type of the registry.
  template <auto Read>
  void OnConstantElement(const XmlAttributeMap& attributes) {
    const rux::string* text = FindAttribute(attributes, "val");
    if (text) DefineConstant(attributes, registry_.ValueOf(Read(*text)));
  }

  void OnColorElement(const XmlAttributeMap& attributes) {
    const rux::string* red = FindAttribute(attributes, "valR");
    const rux::string* green = FindAttribute(attributes, "valG");
    const rux::string* blue = FindAttribute(attributes, "valB");
    if (!red || !green || !blue) return;
    // The element has no attribute for alpha, so a color constant is always opaque.
    const torvek::Color4 color{
        {StringToNumber<double>(*red), StringToNumber<double>(*green), StringToNumber<double>(*blue), 1.0}};
    DefineConstant(attributes, {registry_.DataType(ValueClass::kColor4Value), &color});
  }

  // Constants are defined wherever they stand in the document, so the element around them has
  // nothing to do.
  void OnGroupingElement(const XmlAttributeMap& /*attributes*/) {}

 private:
  void DefineConstant(const XmlAttributeMap& attributes, torvek::ConstObject value) {
    const rux::string* name = FindAttribute(attributes, kNameAttribute);
    if (name) rules_.constants.Set(*name, value);
  }

  const CalyxonTypeRegistry& registry_;
  ImplementationRules& rules_;
  /// Outermost first. A known element is listed by its "name", if it has one; any other by its tag.
  std::vector<rux::string> open_elements_;
};

// Ties a tag to a member function, so a new kind of element needs a handler and a row but no
// change to the dispatch.
struct ElementHandler {
  std::string_view tag;
  void (PImpl::*handle)(const XmlAttributeMap& attributes);
};

// Tags must be written in lower case here, because the name from the file is lowered before the
// search.
constexpr ElementHandler kImplementationElementTable[] = {
    {"operator", &PImpl::OnBlockElement<true>},
    {"bindings", &PImpl::OnBlockElement<false>},
    {"constants", &PImpl::OnGroupingElement},
    {"map_interface", &PImpl::OnMapElement<MapKind::kInterface>},
    {"map_operator", &PImpl::OnMapElement<MapKind::kOperator>},
    {"map_constant", &PImpl::OnMapElement<MapKind::kConstant>},
    {"map_bindings", &PImpl::OnMapElement<MapKind::kBindings>},
    {"float", &PImpl::OnConstantElement<StringToNumber<double>>},
    {"integer", &PImpl::OnConstantElement<StringToNumber<std::int32_t>>},
    {"boolean", &PImpl::OnConstantElement<ReadBoolean>},
    {"color", &PImpl::OnColorElement},
    {"string", &PImpl::OnConstantElement<ReadText>},
};

void PImpl::OnXmlEvent(const XmlElementStack& /*elements*/, const rux::string& name,
                       const rux::string& /*text*/, const XmlAttributeMap& attributes, bool is_start) {
  // Relies on one stack entry for each open element, which is why unknown elements are pushed too;
  // a start event that pushes nothing must have no end event.
  if (!is_start) return open_elements_.pop_back();
  if (name.empty()) return;

  const rux::string tag = ToLowerAscii(name);
  const ElementHandler* handler =
      std::ranges::find(kImplementationElementTable, tag.view(), &ElementHandler::tag);
  if (handler == std::end(kImplementationElementTable)) return open_elements_.push_back(tag);

  const rux::string* own_name = FindAttribute(attributes, kNameAttribute);
  // The name keeps its case, unlike the tag, since blocks are stored and found under the name as
  // written.
  open_elements_.push_back(own_name ? *own_name : tag);
  (this->*handler->handle)(attributes);
}

}  // namespace

ImplementationRules ParseImplementationRules(const CalyxonTypeRegistry& registry,
                                             rux::archive::iarchive& file) {
  ImplementationRules rules;
  // The listener only refers to `rules` and `registry`, so both must outlive the parse. If Parse()
  // throws, the half-filled rules are discarded with this call.
  PImpl listener(registry, rules);
  XmlHandler(&listener).Parse(file);
  return rules;
}

}  // namespace quorvane::platform::assets
