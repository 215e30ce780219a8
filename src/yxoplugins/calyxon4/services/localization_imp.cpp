#include "calyxon4/services/localization_imp.h"

#include "calyxon4/services/xml_handler.h"
#include "rux/common/string_builder.h"

namespace quorvane::platform::assets {
namespace {

/// Takes the text that stands directly in each <target> as the message of its <trans-unit>'s id.
class LocalizationXmlData final : public IXmlCallBack {
 public:
  explicit LocalizationXmlData(ILocalizationImp& messages) : messages_(messages) {}

  void OnXmlEvent(const XmlElementStack& elements, const rux::string& name, const rux::string& text,
                  const XmlAttributeMap& attributes, bool is_start) override {
    if (name.empty()) {
      if (elements.back() == kTarget) target_text_ << text;
    } else if (is_start && name == kUnit) {
      current_id_ = AttributeValue(attributes, "id");
    } else if (is_start && name == kTarget) {
      target_text_.clear();
    } else if (name == kTarget) {
      EndTarget();
    }
  }

 private:
  static constexpr std::string_view kUnit = "trans-unit";
  static constexpr std::string_view kTarget = "target";

  void EndTarget() {
    if (current_id_.empty() || target_text_.empty() || messages_.FindMessage(current_id_)) return;
    messages_.StoreMessage(current_id_, target_text_.str());
  }

  ILocalizationImp& messages_;
  rux::string current_id_;
  rux::string_builder target_text_;
};

}  // namespace

const rux::string* ILocalizationImp::FindMessage(std::string_view key) const {
  const auto found = messages_.find(key, messages_.hash_function(), messages_.key_eq());
  return found == messages_.end() ? nullptr : &found->second;
}

bool ILocalizationImp::StoreMessage(const rux::string& key, const rux::string& text) {
  return messages_.insert_or_assign(key, text).second;
}

void ILocalizationImp::ReadXliff(rux::archive::iarchive& document) {
  LocalizationXmlData listener(*this);
  XmlHandler(&listener).Parse(document);
}

}  // namespace quorvane::platform::assets
