#include "mutations.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zip_parts.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t capacity);

namespace fuzz {
namespace {

constexpr std::size_t kMostGrowth = 64;

// clang-format off
constexpr std::string_view kAwkwardValues[] = {
    "", " ", "true", "false", "0", "1", "2", "-1", "2147483648", "4294967295", "1e308", "1e999", "nan", "1,2|3",
    ".", "..", "/", "\\", "../../../..", "/escaped", "%2F..%2F", "%00", "%", "#", ":", "_", "qel:?asset=/",
    "&amp;", "&lt;", "&quot;", "&#9;", "&#10;", "&#13;", "&#233;", "&#x10FFFF;", "yxo", "core.xml", "Schemas",
};
// clang-format on

const auto& Pick(const auto& choices, Random& random) { return choices[random() % std::size(choices)]; }

struct Span {
  std::size_t start;
  std::size_t size;
};

/// Attribute values, and the texts between tags.
std::vector<Span> FindValues(std::string_view xml) {
  std::vector<Span> values;
  for (std::size_t at = 0; (at = xml.find_first_of("\">", at)) != xml.npos;) {
    const bool is_attribute = xml[at++] == '"';
    const std::size_t end = xml.find(is_attribute ? '"' : '<', at);
    if (end == xml.npos) break;
    if (is_attribute || xml.find_first_not_of(" \n", at) < end) values.push_back({at, end - at});
    at = end + 1;
  }
  return values;
}

std::vector<Span> FindAttributes(std::string_view xml) {
  std::vector<Span> attributes;
  for (const Span value : FindValues(xml)) {
    const std::size_t start = xml.rfind(' ', value.start - 1);
    if (xml[value.start - 1] == '"' && start != xml.npos)
      attributes.push_back({start, value.start + value.size + 1 - start});
  }
  return attributes;
}

/// All but the root.
std::vector<Span> FindElements(std::string_view xml) {
  std::vector<Span> elements;
  std::vector<std::size_t> open;
  for (std::size_t end = 0, tag; (end = xml.find('>', tag = xml.find('<', end))) != xml.npos;) {
    const bool is_end_tag = xml[tag + 1] == '/';
    if (!is_end_tag && xml[tag + 1] != '?') open.push_back(tag);
    if (open.empty() || !(is_end_tag || xml[end - 1] == '/')) continue;
    if (open.size() > 1) elements.push_back({open.back(), end + 1 - open.back()});
    open.pop_back();
  }
  return elements;
}

/// Removes one of the spans, or puts a copy of one before another or in its place.
void Rearrange(std::string& xml, const std::vector<Span>& spans, Random& random) {
  if (spans.empty()) return;
  const Span from = Pick(spans, random);
  const Span to = Pick(spans, random);
  if (OneIn(3, random)) {
    xml.erase(to.start, to.size);
  } else {
    xml.replace(to.start, OneIn(2, random) ? to.size : 0, xml.substr(from.start, from.size));
  }
}

void MutateText(std::string& text, Random& random) {
  if (OneIn(2, random)) {
    MutateBytes(text);
    std::erase_if(text, [](char c) { return c < ' ' || c > '~' || c == '"' || c == '<' || c == '&'; });
  } else if (OneIn(2, random)) {
    text = Pick(kAwkwardValues, random);
  } else {
    text.insert(random() % (text.size() + 1), Pick(kAwkwardValues, random));
  }
}

void MutateSpan(std::string& whole, Span span, Random& random) {
  std::string text = whole.substr(span.start, span.size);
  MutateText(text, random);
  whole.replace(span.start, span.size, text);
}

/// Keeps the size, since any other moves all the blocks and fields that follow.
void MutateRecords(std::string& bytes, Random& random) {
  constexpr std::size_t kWindow = 24;
  const std::size_t size = bytes.size();
  const std::size_t start = random() % size;
  std::string window = bytes.substr(OneIn(4, random) ? random() % size : start, kWindow);
  if (OneIn(3, random)) {
    window =
        OneIn(2, random) ? Pick(kAwkwardValues, random) : std::string(1, static_cast<char>(random() % 32));
  } else {
    LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(window.data()), window.size(), window.size());
  }
  bytes.replace(start, window.size(), window);
  bytes.resize(size);
}

void MutateContent(test::ZipEntry& part, Random& random) {
  if (part.name.ends_with(".xml")) return MutateXml(part.content, random);
  if (part.content.empty() || OneIn(8, random)) return MutateBytes(part.content);
  MutateRecords(part.content, random);
}

/// Changes the name of one folder or file.
void MutatePath(std::string& path, Random& random) {
  const std::size_t start = path.rfind('/', random() % (path.size() + 1)) + 1;
  MutateSpan(path, {start, path.find('/', start) - start}, random);
}

}  // namespace

bool OneIn(std::size_t count, Random& random) { return random() % count == 0; }

void MutateBytes(std::string& bytes) {
  const std::size_t size = bytes.size();
  bytes.resize(size + kMostGrowth);
  bytes.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(bytes.data()), size, bytes.size()));
}

void MutateXml(std::string& xml, Random& random) {
  const std::vector<Span> values = FindValues(xml);
  if (values.empty()) return MutateBytes(xml);
  switch (random() % 6) {
    case 0: return MutateBytes(xml);
    case 1: return Rearrange(xml, FindElements(xml), random);
    case 2: return Rearrange(xml, FindAttributes(xml), random);
    case 3: return Rearrange(xml, values, random);
    default: return MutateSpan(xml, Pick(values, random), random);
  }
}

void MutateParts(std::string& zip, Random& random) {
  Parts parts = Unpack(zip);
  if (parts.empty()) return MutateBytes(zip);

  // The larger of two, or the many small package parts would get most of the attention.
  const auto first = parts.begin() + random() % parts.size();
  const auto second = parts.begin() + random() % parts.size();
  const auto part = first->content.size() > second->content.size() ? first : second;
  switch (random() % 20) {
    case 0: parts.erase(first); break;
    case 1: MutatePath(first->name, random); break;
    case 2: first->content = second->content; break;
    default: MutateContent(*part, random);
  }
  zip = Pack(parts);
}

}  // namespace fuzz
