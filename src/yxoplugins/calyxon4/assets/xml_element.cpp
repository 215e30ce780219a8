#include "calyxon4/assets/xml_element.h"

#include <algorithm>
#include <memory>
#include <new>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "calyxon4/services/xml_text.h"

namespace quorvane::platform::assets {
namespace {

// The white space is part of the tree, because libxml2 takes its own indentation from process-wide settings.
constexpr char kBeforeChildOfRoot[] = "\n      ";
constexpr char kBeforeEndOfRoot[] = "\n    ";
constexpr char kElementContent[] = "\n";

struct XmlDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
  void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

template <class T>
using XmlPtr = std::unique_ptr<T, XmlDeleter>;

template <class T>
T* Allocated(T* object) {
  if (!object) throw std::bad_alloc();
  return object;
}

const xmlChar* Xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

bool IsPrintable(const XmlElement& element) {
  const auto has_valid_value = [](const auto& attribute) { return IsValidXmlText(attribute.second); };
  return std::all_of(element.attributes.begin(), element.attributes.end(), has_valid_value) &&
         std::all_of(element.children.begin(), element.children.end(), IsPrintable);
}

xmlNode& NewNode(xmlDoc& document, std::string_view name) {
  return *Allocated(xmlNewDocNode(&document, nullptr, Xml(std::string(name).c_str()), nullptr));
}

void AppendText(xmlNode& parent, const char* text) {
  xmlAddChild(&parent, Allocated(xmlNewDocText(parent.doc, Xml(text))));
}

void AppendElement(xmlNode& parent, const XmlElement& element) {
  xmlNode& node = *xmlAddChild(&parent, &NewNode(*parent.doc, element.name));
  for (const auto& [name, value] : element.attributes) {
    Allocated(xmlNewProp(&node, Xml(std::string(name).c_str()), Xml(value.c_str())));
  }
  AppendText(node, kElementContent);
  for (const XmlElement& child : element.children) AppendElement(node, child);
}

}  // namespace

std::optional<std::string> PrintSchemaDocument(const XmlElement& root) {
  if (!IsPrintable(root)) return std::nullopt;

  // Never undone by xmlCleanupParser, which would tear down the host's use of the library too.
  xmlInitParser();
  const XmlPtr<xmlDoc> document(Allocated(xmlNewDoc(Xml("1.0"))));
  xmlNode& root_node = NewNode(*document, root.name);
  xmlDocSetRootElement(document.get(), &root_node);
  for (const XmlElement& child : root.children) {
    AppendText(root_node, kBeforeChildOfRoot);
    AppendElement(root_node, child);
  }
  AppendText(root_node, kBeforeEndOfRoot);

  const XmlPtr<xmlBuffer> buffer(Allocated(xmlBufferCreate()));
  if (xmlNodeDump(buffer.get(), document.get(), &root_node, /*level=*/0, /*format=*/0) <= 0) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace quorvane::platform::assets
