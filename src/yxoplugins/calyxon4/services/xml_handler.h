#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "calyxon4/services/xml_text.h"
#include "rux/common/iarchive.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// The names of the open elements, outermost first.
using XmlElementStack = std::vector<rux::string>;

using XmlAttributeMap = std::map<rux::string, rux::string, rux::name_less>;

/// The value of the attribute, or null if the tag does not have it.
const rux::string* FindAttribute(const XmlAttributeMap& attributes, std::string_view name);

/// The value of the attribute, or the empty string if the tag does not have it.
rux::string AttributeValue(const XmlAttributeMap& attributes, std::string_view name);

/// Listens to an XmlHandler.
class IXmlCallBack {
 public:
  /// | event     | top of `elements`   | `name`  | `text`    | `attributes` | `is_start` |
  /// |-----------|---------------------|---------|-----------|--------------|------------|
  /// | start tag | the element         | its own | empty     | its own      | true       |
  /// | end tag   | its parent, if any  | its own | empty     | none         | false      |
  /// | text      | the holding element | empty   | one chunk | none         | true       |
  ///
  /// A run of text arrives in several chunks, split at references and line ends. Names keep their prefixes.
  virtual void OnXmlEvent(const XmlElementStack& elements, const rux::string& name, const rux::string& text,
                          const XmlAttributeMap& attributes, bool is_start) = 0;

 protected:
  ~IXmlCallBack() = default;
};

/// Reads XML documents into a listener: `XmlHandler(&listener).Parse(archive)`. Skips external entities.
class XmlHandler {
 public:
  explicit XmlHandler(IXmlCallBack* listener) : listener_(listener) {}

  /// Reads all of `input`, from its start if it can seek, as one document, and answers true.
  ///
  /// Throws xml_malformed_ex if the input is empty, not well-formed, of 2 GiB or more, or nests entities
  /// beyond reason; the events before the fault have been delivered by then. An exception of the listener
  /// ends the parse at once and arrives unchanged.
  bool Parse(rux::archive::iarchive& input);

 private:
  class Parser;

  void OnStartElement(const char* name, const char** attributes);
  void OnEndElement(const char* name);
  void OnCharacterData(const char* text, int length);

  XmlElementStack elements_;
  IXmlCallBack* listener_;
};

}  // namespace quorvane::platform::assets
