#include "calyxon4/storage/package_part_reader.h"

#include <string_view>
#include <utility>

#include "calyxon4/services/uri.h"
#include "calyxon4/services/xml_handler.h"
#include "calyxon4/storage/name_tables.h"
#include "rux/common/string_builder.h"
#include "rux/torvek/vfs/vfs.h"

namespace quorvane::platform::assets {
namespace {

using torvek::fs::child_path;
using torvek::fs::IVfs;

constexpr std::string_view kGroupElement = "group";
constexpr std::string_view kLinkElement = "link";
constexpr std::string_view kNodeElement = "node";

/// Reads one part. Its entries are the `entry_element`s directly inside a group. Each element inside an entry
/// is a property, whose type is the name of that element.
class XmlNodeData final : public IXmlCallBack {
 public:
  XmlNodeData(PackageProperties& target, std::string_view entry_element, rux::string folder)
      : target_(target), entry_element_(entry_element), folder_(std::move(folder)) {}

  void OnXmlEvent(const XmlElementStack& elements, const rux::string& name, const rux::string& text,
                  const XmlAttributeMap& attributes, bool is_start) override {
    if (name.empty()) {
      if (!property_type_.empty()) text_ << text;
    } else if (is_start) {
      StartElement(elements, AttributeValue(attributes, "name"));
    } else if (name == entry_element_) {
      EndEntry();
    } else if (name == property_type_) {
      EndProperty();
    }
  }

 private:
  bool ReadsLinks() const { return entry_element_ == kLinkElement; }

  void StartElement(const XmlElementStack& elements, const rux::string& name_attribute) {
    if (elements.size() >= 2 && elements.back() == entry_element_ && elements.end()[-2] == kGroupElement) {
      entry_name_ = name_attribute;
    } else if (!entry_name_.empty()) {
      property_name_ = name_attribute;
      property_type_ = elements.back();
    }
  }

  void EndProperty() {
    const rux::option_value value{std::exchange(property_type_, {}), text_.str()};
    text_.clear();
    if (ReadsLinks()) {
      link_properties_[property_name_] = value;
    } else {
      target_.SetNodeProperty(folder_, property_name_, value);
    }
  }

  void EndEntry() {
    const rux::string link_name = std::exchange(entry_name_, {});
    if (!ReadsLinks()) return;
    // The link to a file has a name of its own, and carries the name of the file as a property.
    const auto file_name = link_properties_.find("name");
    const rux::string key = file_name == link_properties_.end() ? link_name : file_name->second.value;
    target_.SetLink(folder_, key, {std::exchange(link_properties_, {}), link_name});
  }

  PackageProperties& target_;
  const std::string_view entry_element_;
  const rux::string folder_;
  rux::string entry_name_;
  rux::string property_name_;
  rux::string property_type_;
  rux::string_builder text_;
  PackagePropertyMap link_properties_;
};

void ReadPart(IVfs& stored, std::string_view folder, std::string_view part, std::string_view entry_element,
              PackageProperties& target) {
  const rux::archive::archive_ptr file =
      stored.openArchive(child_path(folder, part), rux::fs::open_mode::read, rux::fs::open_flags::must_exist);
  if (!file) return;
  XmlNodeData listener(target, entry_element, UriDecodePath(folder));
  XmlHandler(&listener).Parse(*file);
}

/// `folder` is a stored path, so it is encoded.
void ReadFolder(IVfs& stored, std::string_view folder, PackageProperties& target) {
  for (const torvek::fs::VfsNode& child : stored.listChildren(folder)) {
    const rux::string path = child_path(folder, child.path);
    if (stored.entryState(path).is_dir()) ReadFolder(stored, path, target);
  }
  ReadPart(stored, folder, kConnectionsPart, kLinkElement, target);
  ReadPart(stored, folder, kCorePart, kNodeElement, target);
}

}  // namespace

PackageProperties ReadPackageParts(IVfs& stored) {
  PackageProperties properties;
  ReadFolder(stored, "", properties);
  return properties;
}

}  // namespace quorvane::platform::assets
