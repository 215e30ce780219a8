#include "calyxon4/assets/implementation_description.h"

#include "calyxon4/services/xml_handler.h"

namespace quorvane::platform::assets {
namespace {

class ImplParserCallBack final : public IXmlCallBack {
 public:
  const std::optional<ShaderBinding>& binding() const { return binding_; }

  void OnXmlEvent(const XmlElementStack& /*elements*/, const rux::string& name, const rux::string& /*text*/,
                  const XmlAttributeMap& attributes, bool is_start) override {
    if (name == "bindings") {
      in_shader_bindings_ =
          is_start && (in_shader_bindings_ || AttributeValue(attributes, "target") == "shader");
    } else if (name == "desc" && is_start && in_shader_bindings_ && !binding_) {
      binding_ = {AttributeValue(attributes, "val"), AttributeValue(attributes, "tag")};
    }
  }

 private:
  std::optional<ShaderBinding> binding_;
  bool in_shader_bindings_ = false;
};

}  // namespace

std::optional<ShaderBinding> ReadShaderBinding(rux::archive::iarchive& description) {
  ImplParserCallBack listener;
  XmlHandler(&listener).Parse(description);
  return listener.binding();
}

}  // namespace quorvane::platform::assets
