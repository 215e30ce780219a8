/*
 * Builds a LegacyScene from the XML events of one scene. OnXmlEvent gathers text until the next
 * tag, gives it to the value element it stands in, and then passes the tag on by name. Stacks of
 * the open groups and nodes tell where a tag lies. Finished values wait in open_values_ until a
 * later tag shows whose they are: the scene's, an object's, a graph pair's or no one's. Hence the
 * values of the groups inside an object gather until its node ends.
 */
#include "calyxon4/legacy/legacy_scene_reader.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "calyxon4/legacy/legacy_vocabulary.h"
#include "calyxon4/services/number_text.h"
#include "calyxon4/services/string_conversions.h"
#include "calyxon4/services/text.h"
#include "calyxon4/services/xml_handler.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kBadInstancingPair{kLegacySource, 775};
constexpr rux::throw_site kBadConnectingPair{kLegacySource, 801};
constexpr rux::throw_site kBadConnectionValue{kLegacySource, 805};

constexpr std::string_view kObjectsGroup = "objects";
constexpr std::size_t kPairSize = 2;

struct ValueKeyword {
  std::string_view element;
  LegacyValueKind kind;
};

constexpr ValueKeyword kValueKeywords[] = {
    {"string", LegacyValueKind::kString},  {"uri", LegacyValueKind::kUri},
    {"bool", LegacyValueKind::kBoolean},   {"int32", LegacyValueKind::kInteger},
    {"uint8", LegacyValueKind::kInteger},  {"uint32", LegacyValueKind::kInteger},
    {"scalar", LegacyValueKind::kNumber},  {"double", LegacyValueKind::kNumber},
    {"vector3", LegacyValueKind::kVector}, {"vector4", LegacyValueKind::kVector},
    {"binary", LegacyValueKind::kBinary},
};

/// What the text inside a value element is, as its last "name" or "val" child has decided.
enum class TextRole { kValue, kFlagLetters, kUnitName };

TextRole RoleOfLocale(std::string_view locale) {
  if (locale.empty()) return TextRole::kValue;
  return locale == "yxo" ? TextRole::kFlagLetters : TextRole::kUnitName;
}

class LegacySceneReader final : public IXmlCallBack {
 public:
  explicit LegacySceneReader(LegacyScene& scene) : scene_(scene) {}

  void OnXmlEvent(const XmlElementStack& elements, const rux::string& name, const rux::string& text,
                  const XmlAttributeMap& attributes, bool is_start) override;

 private:
  void OnText(bool is_whole_content);
  void OnGroup(const XmlAttributeMap& attributes, bool is_start);
  void OnNode(bool is_link, const XmlAttributeMap& attributes, bool is_start);
  void OnTypedValue(LegacyValueKind kind, const XmlAttributeMap& attributes, bool is_start);
  void OnNameOrVal(bool is_val, const XmlAttributeMap& attributes);

  void StartNode(bool is_link, const XmlAttributeMap& attributes);
  void EndNode(bool is_link);
  void EndInstancingNode();
  void EndConnectingNode();
  void FlushValues(LegacyValueMap& target);
  void ClearValues();

  /// Whether the innermost group is that of the objects, with `open_nodes` nodes open.
  bool InObjects(std::size_t open_nodes) const {
    return !groups_.empty() && groups_.back() == kObjectsGroup && nodes_.size() == open_nodes;
  }

  LegacyScene& scene_;
  std::vector<rux::string> groups_;
  std::vector<rux::string> nodes_;

  /// Read, but not yet given to an object, a pair or the scene.
  std::vector<LegacyValueRecord> open_values_;
  bool in_value_ = false;  ///< The element of the last of them has not ended.
  TextRole text_role_ = TextRole::kValue;
  std::string text_;  ///< Since the last tag.
  bool after_start_tag_ = false;

  bool in_xref_ = false;
  LegacyXrefTarget* target_ = nullptr;  ///< The one being read, unless an earlier one has its name.
};

void LegacySceneReader::OnXmlEvent(const XmlElementStack& /*elements*/, const rux::string& name,
                                   const rux::string& text, const XmlAttributeMap& attributes,
                                   bool is_start) {
  if (name.empty()) {
    if (in_value_) text_ += text.view();
    return;
  }
  // Must run before the tag is handled, since the tag may change the role or the record that the
  // text belongs to. Text between a start tag and an end tag right after it counts even if blank:
  // a "string" of one space keeps it, while blanks between a "name" and a "val" child are dropped.
  if (!text_.empty()) OnText(after_start_tag_ && !is_start);
  text_.clear();
  after_start_tag_ = is_start;

  if (name == "group") return OnGroup(attributes, is_start);
  if (name == "node" || name == "link") return OnNode(name == "link", attributes, is_start);
  if (is_start && (name == "name" || name == "val")) return OnNameOrVal(name == "val", attributes);
  const auto* keyword = std::ranges::find(kValueKeywords, name.view(), &ValueKeyword::element);
  if (keyword != std::end(kValueKeywords)) OnTypedValue(keyword->kind, attributes, is_start);
}

void LegacySceneReader::OnText(bool is_whole_content) {
  const bool is_indentation = !is_whole_content && std::ranges::all_of(text_, IsAsciiSpace);
  if (is_indentation) return;

  // There is a record here, because text is gathered only while in_value_ is set, and ClearValues
  // resets that together with the records.
  LegacyValueRecord& record = open_values_.back();
  if (text_role_ == TextRole::kUnitName) {
    record.unitName += text_;
  } else if (text_role_ == TextRole::kValue) {
    (record.values.empty() ? record.values.emplace_back() : record.values.back()) += text_;
  }
}

void LegacySceneReader::OnGroup(const XmlAttributeMap& attributes, bool is_start) {
  if (is_start) {
    // A group directly among the objects ends the scene's own values, and what is still waiting at
    // its end is dropped.
    if (InObjects(0)) FlushValues(scene_.sceneValues);
    groups_.push_back(AttributeValue(attributes, "name"));
  } else {
    groups_.pop_back();
    if (InObjects(0)) ClearValues();
  }
}

void LegacySceneReader::OnNode(bool is_link, const XmlAttributeMap& attributes, bool is_start) {
  // Outside any group neither start nor end is tracked, so the stack stays balanced and EndNode
  // can count on an innermost group.
  if (groups_.empty()) return;
  if (is_start) return StartNode(is_link, attributes);
  EndNode(is_link);
}

void LegacySceneReader::StartNode(bool is_link, const XmlAttributeMap& attributes) {
  const rux::string& name = nodes_.emplace_back(AttributeValue(attributes, "name"));
  const rux::string node_class = AttributeValue(attributes, "class");
  if (is_link && name == "xref" && node_class == LegacyClassName(LegacyTypeCode::kXref)) in_xref_ = true;

  if (in_xref_ && node_class == kLegacyXrefTargetClass) {
    const auto [entry, is_new] = scene_.xrefTargets.try_emplace(name);
    // For a second target of the same name nothing is recorded, so the first keeps its path and
    // version.
    target_ = is_new ? &entry->second : nullptr;
    if (target_) AssignRuxToIString(name, target_->name);
  }
  if (InObjects(1)) {
    FlushValues(scene_.sceneValues);
    // The index is the length before the push, so these two lines must keep their order. A
    // repeated name still adds an object, but the index goes on giving the first.
    scene_.objectIndex.try_emplace(name, scene_.objects.size());
    scene_.objects.push_back({name, {}});
  }
}

void LegacySceneReader::EndNode(bool is_link) {
  // A target stays current when a node inside it ends, because its path may lie one node deeper
  // and its version may follow that node.
  if (is_link) {
    in_xref_ = false;
    target_ = nullptr;
  }
  if (groups_.back() == "instancing") {
    EndInstancingNode();
  } else if (groups_.back() == "connecting") {
    EndConnectingNode();
  } else if (InObjects(1)) {
    FlushValues(scene_.objects.back().values);
  }
  // Comes last, as the pair handlers need the ending node on the stack.
  nodes_.pop_back();
}

void LegacySceneReader::EndInstancingNode() {
  if (nodes_.size() > kPairSize) {
    rux::raise<xml_malformed_ex>(kBadInstancingPair, "Each instance pair only contains two node!");
  }
  // Acts when the inner node of the pair ends. "5" around "3" with no value makes 5 an instance of
  // 3; with a "ref" value, "3" is a library and the value names the definition. A pair whose first
  // value has another name, such as "dependency", is passed over.
  if (nodes_.size() == kPairSize) {
    if (open_values_.empty()) {
      scene_.plainInstances.try_emplace(nodes_[0], nodes_[1]);
    } else if (open_values_.front().name == "ref") {
      const rux::string definition(open_values_.front().FirstValueText());
      scene_.referenceInstances.try_emplace(nodes_[0], LegacyReference{nodes_[1], definition});
    }
  }
  ClearValues();
}

void LegacySceneReader::EndConnectingNode() {
  // The end of the inner node has used up the value, so the end of the outer one returns here.
  if (open_values_.empty()) return;
  if (nodes_.size() != kPairSize) {
    rux::raise<xml_malformed_ex>(kBadConnectingPair, "Each connecting pair only contains two node!");
  }
  if (open_values_.size() != 1 || open_values_.front().name != "OP") {
    rux::raise<xml_malformed_ex>(kBadConnectionValue, "Only OP connection is allowed here.");
  }
  const rux::string property(open_values_.front().FirstValueText());
  scene_.connections.emplace(nodes_[0], LegacyConnection{nodes_[1], property});
  ClearValues();
}

void LegacySceneReader::OnTypedValue(LegacyValueKind kind, const XmlAttributeMap& attributes, bool is_start) {
  if (is_start) {
    open_values_.push_back({AttributeValue(attributes, "name"), kind, {}, {}});
    text_role_ = TextRole::kValue;
  } else if (in_value_ && target_) {
    const LegacyValueRecord& record = open_values_.back();
    if (record.name == "path") AssignRuxToIString(record.FirstValueText(), target_->path);
    if (record.name == "version") target_->version = StringToNumber<unsigned>(record.FirstValueText());
  }
  in_value_ = is_start;
}

void LegacySceneReader::OnNameOrVal(bool is_val, const XmlAttributeMap& attributes) {
  if (!in_value_) return;
  // The role lasts beyond the child's end, until the next such child or value starts.
  text_role_ = is_val ? TextRole::kValue : RoleOfLocale(AttributeValue(attributes, "locale"));
  if (is_val) open_values_.back().values.emplace_back();
}

void LegacySceneReader::FlushValues(LegacyValueMap& target) {
  for (LegacyValueRecord& record : open_values_) {
    // Copied first, as the record is moved in the same call that takes the key.
    rux::string name = record.name;
    target.try_emplace(std::move(name), std::move(record));
  }
  ClearValues();
}

void LegacySceneReader::ClearValues() {
  open_values_.clear();
  in_value_ = false;
}

}  // namespace

LegacyScene ReadLegacyScene(rux::archive::iarchive& input) {
  LegacyScene scene;
  LegacySceneReader reader(scene);
  XmlHandler(&reader).Parse(input);
  return scene;
}

}  // namespace quorvane::platform::assets
