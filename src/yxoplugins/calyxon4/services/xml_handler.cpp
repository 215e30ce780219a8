#include "calyxon4/services/xml_handler.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include <expat.h>

#include "rux/common/archive/copy.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kBadInput{"xmlhandler", 91};
constexpr rux::throw_site kAsymmetricNodes{"xmlhandler", 112};

// Expat counts bytes in an int.
constexpr std::uint64_t kMaxDocumentSize = std::numeric_limits<int>::max();

// Expat recurses once for each entity that refers to another, so a long chain would overflow the stack.
constexpr int kMaxNestingEntities = 256;

[[noreturn]] void RaiseBadInput() { rux::raise<xml_malformed_ex>(kBadInput, "The xml input is bad."); }

rux::buffer ReadDocument(rux::archive::iarchive& input) {
  rux::archive::sequence* const sequence = input.query_sequence();
  if (sequence && sequence->size() > kMaxDocumentSize) RaiseBadInput();
  rux::buffer document = rux::archive::read_all(input);
  if (document.empty() || document.size() > kMaxDocumentSize) RaiseBadInput();
  return document;
}

/// From Expat's array of alternating names and values, which a null name ends.
XmlAttributeMap MakeXmlAttributeMap(const char** attributes) {
  XmlAttributeMap map;
  for (; attributes[0]; attributes += 2) map.emplace(attributes[0], attributes[1]);
  return map;
}

}  // namespace

const rux::string* FindAttribute(const XmlAttributeMap& attributes, std::string_view name) {
  const auto found = attributes.find(name);
  return found == attributes.end() ? nullptr : &found->second;
}

rux::string AttributeValue(const XmlAttributeMap& attributes, std::string_view name) {
  const rux::string* value = FindAttribute(attributes, name);
  return value ? *value : rux::string();
}

/// One run of Expat. It is C code, so an exception is carried around it instead of unwinding through it.
class XmlHandler::Parser {
 public:
  explicit Parser(XmlHandler& handler)
      : handler_(handler), expat_(XML_ParserCreate(nullptr), &XML_ParserFree) {
    if (!expat_) throw std::bad_alloc();
    XML_SetUserData(expat_.get(), this);
    XML_SetElementHandler(expat_.get(), &Forward<&XmlHandler::OnStartElement>,
                          &Forward<&XmlHandler::OnEndElement>);
    XML_SetCharacterDataHandler(expat_.get(), &Forward<&XmlHandler::OnCharacterData>);
    XML_SetEntityDeclHandler(expat_.get(), &OnEntityDeclaration);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  /// Whether Expat accepted the document. Throws what the handler threw.
  bool Run(std::string_view document) {
    const XML_Status status =
        XML_Parse(expat_.get(), document.data(), static_cast<int>(document.size()), XML_TRUE);
    if (failure_) std::rethrow_exception(failure_);
    return status == XML_STATUS_OK;
  }

 private:
  template <auto kEvent, class... Args>
  static void Forward(void* user_data, Args... args) {
    Parser& parser = *static_cast<Parser*>(user_data);
    // A stopped Expat still sends the end of an empty element.
    if (parser.failure_) return;
    try {
      (parser.handler_.*kEvent)(args...);
    } catch (...) {
      parser.failure_ = std::current_exception();
      parser.Stop();
    }
  }

  static void OnEntityDeclaration(void* user_data, const char* /*name*/, int /*is_parameter*/,
                                  const char* value, int length, const char* /*base*/,
                                  const char* /*system_id*/, const char* /*public_id*/,
                                  const char* /*notation*/) {
    Parser& parser = *static_cast<Parser*>(user_data);
    const bool nests = value && std::count(value, value + length, '&') > 0;
    if (nests && ++parser.nesting_entities_ > kMaxNestingEntities) parser.Stop();
  }

  void Stop() { XML_StopParser(expat_.get(), /*resumable=*/XML_FALSE); }

  XmlHandler& handler_;
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> expat_;
  std::exception_ptr failure_;
  int nesting_entities_ = 0;
};

bool XmlHandler::Parse(rux::archive::iarchive& input) {
  const rux::buffer document = ReadDocument(input);
  elements_.clear();
  if (!Parser(*this).Run(rux::as_text(document)) || !elements_.empty()) RaiseBadInput();
  return true;
}

void XmlHandler::OnStartElement(const char* name, const char** attributes) {
  const rux::string& element = elements_.emplace_back(name);
  listener_->OnXmlEvent(elements_, element, rux::empty_string(), MakeXmlAttributeMap(attributes), true);
}

void XmlHandler::OnEndElement(const char* name) {
  if (elements_.empty() || elements_.back() != name) {
    rux::raise<xml_malformed_ex>(kAsymmetricNodes, "The nodes of xml are asymmetric.");
  }
  const rux::string element = std::move(elements_.back());
  elements_.pop_back();
  listener_->OnXmlEvent(elements_, element, rux::empty_string(), {}, false);
}

void XmlHandler::OnCharacterData(const char* text, int length) {
  const rux::string chunk(std::string_view(text, text + length));
  listener_->OnXmlEvent(elements_, rux::empty_string(), chunk, {}, true);
}

}  // namespace quorvane::platform::assets
