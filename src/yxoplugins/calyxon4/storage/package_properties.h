#pragma once

#include <map>
#include <string_view>

#include "rux/common/option.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Properties by name, in the order in which they are written.
using PackagePropertyMap = std::map<rux::string, rux::option_value, rux::name_less>;

/// The link from a folder to one of its entries.
struct LinkEntry {
  PackagePropertyMap properties;
  rux::string link_name;  ///< What "cnx.xml" calls the link, if the entry is a file.
};

/// The metadata of a package: what "core.xml" says of each folder, and "cnx.xml" of each link. Paths are
/// those that users see, not the encoded ones. Lookups answer null for what is missing, and create nothing.
class PackageProperties {
 public:
  const PackagePropertyMap* FindNode(std::string_view folder) const;
  const LinkEntry* FindLink(std::string_view folder, std::string_view name) const;
  const rux::option_value* FindNodeProperty(std::string_view folder, std::string_view name) const;
  const rux::option_value* FindLinkProperty(std::string_view path, std::string_view name) const;

  void SetNodeProperty(const rux::string& folder, const rux::string& name, const rux::option_value& value);

  /// With an empty `name` and an empty type, the value is the link name instead of a property.
  void SetLinkProperty(std::string_view path, const rux::string& name, const rux::option_value& value);
  void SetLink(const rux::string& folder, const rux::string& name, LinkEntry link);

  /// Give a new package, a new folder, and a file that was just opened their standard properties.
  void InitPackageProperties();
  void InitDirectoryProperties(std::string_view path);
  void InitFileProperties(std::string_view path);

  /// Forgets the entry at `path`: the link to it and, of a folder, its properties and links.
  void Erase(std::string_view path);

 private:
  using FolderLinks = std::map<rux::string, LinkEntry, rux::name_less>;
  using LinkPropertyTable = std::map<rux::string, FolderLinks, rux::name_less>;
  using NodePropertyTable = std::map<rux::string, PackagePropertyMap, rux::name_less>;

  LinkPropertyTable links_;
  NodePropertyTable nodes_;
};

/// The local time, as the properties of a package hold it.
rux::string W3CTimeNow();

}  // namespace quorvane::platform::assets
