/*
 * Parses short documents with a listener that writes each event down as one line, then compares
 * the lines or the collected text. Malformed input ends in one kind of exception, an exception of
 * the listener passes through as it is, and the handler can be used again after a failure. Further
 * tests cover the limits on entities and size. The last ones check attribute lookup and the
 * escaping of text, with another parser as judge.
 */
#include "calyxon4/services/xml_handler.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/archives.h"
#include "helpers/files.h"
#include "helpers/process.h"
#include "helpers/throws.h"

namespace quorvane::platform::assets {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

/// Writes each event as its stack of elements, then "+name attributes", "-name" or "=text".
struct EventLog final : IXmlCallBack {
  void OnXmlEvent(const XmlElementStack& elements, const rux::string& name, const rux::string& text,
                  const XmlAttributeMap& attributes, bool is_start) override {
    rux::string_builder event;
    for (const rux::string& element : elements) event << '/' << element;
    // An end is tested first because it carries a name too; of the other events, only text has an
    // empty name.
    event << (!is_start ? " -" : name.empty() ? " =" : " +") << name << text;
    for (const auto& [key, value] : attributes) event << ' ' << key << '=' << value;
    events.emplace_back(event.view());
    all_text += text;
    // Comes after the event is logged, so the log shows where the listener stopped.
    if (name == "fail") throw std::domain_error("listener");
  }

  std::vector<std::string> events;
  std::string all_text;
};

class XmlHandlerTest : public testing::Test {
 protected:
  // The temporary archive lives until the end of the full expression, which covers the whole
  // parse.
  bool Parse(std::string_view document) { return handler_.Parse(*test::MemoryArchive(document)); }

  static auto IsRefused() { return test::ThrowsAt<xml_malformed_ex>(91, "The xml input is bad."); }

  EventLog log_;
  XmlHandler handler_{&log_};
};

/// A document whose text is an entity that goes through `links` others to "end".
std::string EntityChain(int links) {
  std::string document = "<!DOCTYPE r [<!ENTITY e0 'end'>";
  for (int i = 1; i <= links; ++i) {
    // &#38; becomes a plain & when the entity is declared, so the reference behind it is resolved
    // only on use. With two links, e2 leads to e1, then to e0 and "end".
    document += "<!ENTITY e" + std::to_string(i) + " '&#38;e" + std::to_string(i - 1) + ";'>";
  }
  return document + "]><r>&e" + std::to_string(links) + ";</r>";
}

TEST_F(XmlHandlerTest, DeliversEventsWithTheOpenElements) {
  EXPECT_TRUE(
      Parse("<?xml version='1.0'?><!-- c --><r><?pi?><x:t k='1' a='&lt;' \u00E4=''>hi</x:t><e/></r>"));
  // The declaration, the comment and the processing instruction give no events. Attributes come in
  // the order of the map and not as written. At an end event the element has already left the
  // stack, so the last one shows an empty stack.
  EXPECT_THAT(log_.events, ElementsAre("/r +r", "/r/x:t +x:t \u00E4= a=< k=1", "/r/x:t =hi", "/r -x:t",
                                       "/r/e +e", "/r -e", " -r"));
}

TEST_F(XmlHandlerTest, TextIsResolvedButNotTrimmed) {
  Parse("<r> a&amp;&#228;\r\n<![CDATA[<b>&amp;]]> </r>");
  // The text may arrive in several events, so the joined text is compared. XML turns \r\n into \n,
  // and CDATA keeps its markup and references as plain text.
  EXPECT_EQ(log_.all_text, " a&\u00E4\n<b>&amp; ");
}

TEST_F(XmlHandlerTest, ReadsUtf16FromTheStartOfTheArchive) {
  const auto archive = test::MemoryArchive();
  // The s suffix keeps the zero bytes. Writing leaves the position at the end, so the parser has
  // to go back to find the byte order mark.
  test::WriteText(*archive, "\xFF\xFE<\0r\0>\0\xE4\0<\0/\0r\0>\0"s);
  handler_.Parse(*archive);
  EXPECT_EQ(log_.all_text, "\u00E4");
}

TEST_F(XmlHandlerTest, RefusesMalformedDocuments) {
  // Among these are a second root, a repeated attribute, an undeclared entity, a byte that is not
  // UTF-8 and an unknown encoding.
  for (const char* document : {"", " ", "<r>", "<r", "<r/><r/>", "<r a='1' a='2'/>", "<r>&x;</r>",
                               "<r>\xFF</r>", "<?xml version='1.0' encoding='klingon'?><r/>"}) {
    EXPECT_THAT([&] { Parse(document); }, IsRefused()) << document;
  }
}

TEST_F(XmlHandlerTest, StartsAfreshAfterAFailure) {
  EXPECT_THAT([&] { Parse("<a><b></a>"); }, IsRefused());
  EXPECT_TRUE(Parse("<c/>"));
  // The events before the error stay delivered. c stands alone on the stack, so the open a and b
  // of the failed document are gone.
  EXPECT_THAT(log_.events, ElementsAre("/a +a", "/a/b +b", "/c +c", " -c"));
}

TEST_F(XmlHandlerTest, AnExceptionOfTheListenerEndsTheEventsAndArrivesUnchanged) {
  EXPECT_THROW(Parse("<r><fail/>text<later/></r>"), std::domain_error);
  // Not even the end of the failing element is reported.
  EXPECT_THAT(log_.events, ElementsAre("/r +r", "/r/fail +fail"));
}

TEST_F(XmlHandlerTest, EntityChainsAreBounded) {
  Parse(EntityChain(256));
  EXPECT_EQ(log_.all_text, "end");
  // One link more than 256 is already too many, and a very long chain must end in the same
  // refusal.
  for (int links : {257, 30000}) EXPECT_THAT([&] { Parse(EntityChain(links)); }, IsRefused());
}

TEST_F(XmlHandlerTest, ExternalEntitiesAreNotRead) {
  const test::TempFolder folder;
  // The file exists and can be read, so its text would show up between a and b. The reference
  // yields nothing and the parse goes on.
  Parse("<!DOCTYPE r [<!ENTITY e SYSTEM 'file://" + folder.Write("secret", "secret") + "'>]><r>a&e;b</r>");
  EXPECT_EQ(log_.all_text, "ab");
}

TEST_F(XmlHandlerTest, RefusesTwoGibibytesWithoutReadingThem) {
  struct HugeArchive : rux::archive::buffer_in {
    HugeArchive() : buffer_in(rux::as_bytes("<r/>")) {}
    // Claims 2147483648 bytes, one more than a signed 32-bit number holds. The content is well
    // formed, so only the size can cause the refusal.
    std::uint64_t size() override { return std::uint64_t{1} << 31; }
  } archive;
  EXPECT_THAT([&] { handler_.Parse(archive); }, IsRefused());
  EXPECT_EQ(archive.offset(), 0u);
}

TEST(XmlAttributes, AMissingAttributeDiffersFromAnEmptyOne) {
  const XmlAttributeMap attributes = {{"empty", ""}, {"id", "7"}};
  EXPECT_EQ(AttributeValue(attributes, "id"), "7");
  // A missing attribute reads as empty here; only FindAttribute, which gives null, tells the two
  // apart. Names are matched by letter case.
  EXPECT_EQ(AttributeValue(attributes, "ID"), "");
  EXPECT_NE(FindAttribute(attributes, "empty"), nullptr);
  EXPECT_EQ(FindAttribute(attributes, "ID"), nullptr);
}

TEST(XmlText, EscapedTextIsReadBackByAnotherParser) {
  const std::string text = "<a href=\"x\">'&lt;' ]]> \x7F\u00E4\uFFFD\U0001F3A8";
  const std::string escaped(EscapeXmlText(text));
  const test::TempFolder folder;
  // The text stands both in an attribute and in an element, so it has to survive the rules of
  // either place.
  const std::string file = folder.Write("a.xml", "<r a=\"" + escaped + "\">" + escaped + "</r>");

  EXPECT_EQ(test::RunTool({"xmllint", "--xpath", "concat(/r/@a, /r)", file}).output, text + text + "\n");
  // The apostrophe is left alone, so escaped text fits only attributes in double quotes.
  EXPECT_EQ(EscapeXmlText("<&>\"'\t\r\n"), "&lt;&amp;&gt;&quot;'\t\r\n");
}

TEST(XmlText, WhatXmlCannotHoldIsRefused) {
  // Three control characters come first, then a lone byte, an overlong zero and an encoded
  // surrogate, which are not valid UTF-8, and last U+FFFE and U+FFFF, which XML excludes although
  // their encoding is correct.
  for (const std::string& text :
       {"\0"s, "a\x01"s, "\x1F"s, "\xE4"s, "\xC0\x80"s, "\xED\xA0\x80"s, "\xEF\xBF\xBE"s, "\xEF\xBF\xBF"s}) {
    EXPECT_FALSE(IsValidXmlText(text)) << testing::PrintToString(text);
    EXPECT_THROW(EscapeXmlText(text), xml_malformed_ex);
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
