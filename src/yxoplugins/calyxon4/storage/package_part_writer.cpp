/*
 * Turns the metadata of a package into the XML parts stored with its entries: link lists and
 * property lists for the folders, and one content type table and one descriptor for the whole. A
 * single walk over the tree writes the link lists and collects the extensions and folders that the
 * later steps consume, so it has to run first. Stored names and values pass through the escaping
 * helpers before they enter a document. The tree is listed through one file system, while the
 * finished parts go to another under encoded paths.
 */
#include "calyxon4/storage/package_part_writer.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calyxon4/services/uri.h"
#include "calyxon4/services/xml_text.h"
#include "calyxon4/storage/library_paths.h"
#include "calyxon4/storage/name_tables.h"
#include "calyxon4/storage/qel_fs.h"
#include "platform/core/hex.h"
#include "platform/core/unicode.h"
#include "rux/common/archive/binary.h"
#include "rux/common/path.h"
#include "rux/common/string_builder.h"
#include "rux/torvek/vfs/errors.h"
#include "rux/torvek/vfs/vfs.h"

namespace quorvane::platform::assets {
namespace {

using rux::string_builder;
using torvek::fs::child_path;
using torvek::fs::IVfs;
using NameSet = std::set<rux::string, rux::name_less>;

constexpr rux::throw_site kCannotOpenPart{"qelfs", 299};

constexpr std::string_view kRootTag = R"(<root version="1" name="root">)";
constexpr std::string_view kContentTypesTag =
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)";
constexpr std::string_view kDescriptor =
    "<formats><format>http://schema.quorvane.example/design-package/2009</format></formats>";

/// Readers of the legacy layout expect these tables in the "core.xml" of its folder.
constexpr std::string_view kLegacyGroup =
    R"(<group name="yxo">)"
    R"(<table name="kyxovector4"><double name="values">0 0 0 0</double></table>)"
    R"(<table name="kyxovector2"><double name="values">0 0</double></table>)"
    R"(<table name="triangle attributes">)"
    R"(<double name="per-vtx normals">0 0 0 0 0 0 0 0 0 0 0 0</double>)"
    R"(<double name="per-vtx colors">0 0 0 0 0 0 0 0 0 0 0 0</double>)"
    R"(</table></group>)";

/// Escapes any bytes at all: what XML cannot hold is percent-encoded.
rux::string Escaped(std::string_view text) {
  if (IsValidXmlText(text)) return EscapeXmlText(text);
  std::string valid;
  while (!text.empty()) {
    // Goes by characters rather than bytes, so that a multi-byte character which XML accepts is
    // kept whole. The loop ends only if each step takes at least one byte.
    const std::string_view character = text.substr(0, core::unicode::FirstCharacter(text).length);
    text.remove_prefix(character.size());
    if (IsValidXmlText(character)) {
      valid += character;
    } else {
      // The percent sign is appended first, as part of the argument, and the digits follow it.
      // Each byte gets its own sign: the three bytes of U+FFFE give three escapes.
      for (const std::uint8_t byte : rux::as_bytes(character)) core::AppendHex(valid += '%', byte);
    }
  }
  // The loop leaves characters such as the ampersand alone, since XML can hold them once they are
  // escaped, which happens here.
  return EscapeXmlText(valid);
}

/// The text stays encoded if XML could not hold it otherwise.
rux::string DecodedAndEscaped(std::string_view text) {
  if (!IsValidXmlText(text)) return Escaped(text);
  const rux::string decoded = UriDecodePath(text);
  // A text such as "a%01b" would decode to a control character that XML forbids, so the encoded
  // form is written instead.
  return EscapeXmlText(IsValidXmlText(decoded) ? decoded.view() : text);
}

// Inserts `type` and `content` as they are, so the caller must have escaped the content. Type
// "uint32", name "updates" and content "1" give a uint32 element whose name attribute is
// "updates". An empty name gives a locale attribute instead.
void AppendProperty(string_builder& xml, std::string_view name, std::string_view type,
                    std::string_view content) {
  xml << '<' << type;
  if (name.empty()) {
    xml << R"( locale="en-us">)";
  } else {
    xml << R"( name=")" << Escaped(name) << R"(">)";
  }
  xml << content << "</" << type << '>';
}

// Only values are decoded; a name keeps any percent escapes that it has in the map.
void AppendProperties(string_builder& xml, const PackagePropertyMap& properties) {
  for (const auto& [name, value] : properties) {
    AppendProperty(xml, name, value.type, DecodedAndEscaped(value.value));
  }
}

// `link` may be null: the entry is then listed under its own name, without properties. A folder
// goes by its entry name even if its link has a link name.
void AppendLink(string_builder& xml, std::string_view name, bool is_folder, const LinkEntry* link) {
  xml << R"(<link name=")";
  if (is_folder) {
    xml << Escaped(name) << R"(">)";
  } else {
    xml << DecodedAndEscaped(link ? link->link_name.view() : name)
        << R"(" class="schema.quorvane.data.1.resource">)";
  }
  if (link) AppendProperties(xml, link->properties);
  xml << "</link>";
}

/// A zip extracts an entry to open it. Damage to bytes that are about to go must not prevent a save.
rux::archive::archive_ptr OpenToReplace(IVfs& stored, std::string_view path) {
  const auto open = [&] {
    return stored.openArchive(path, rux::fs::open_mode::write, rux::fs::open_flags::open_or_create);
  };
  try {
    return open();
  } catch (const torvek::fs::archive_runtime_error&) {
    // The old bytes are not needed, as WritePart() replaces the whole content. There is one retry;
    // if that fails too, the exception reaches the caller.
    stored.removeEntry(path);
    return open();
  }
}

// Serves one run: the extensions and folders pile up in its fields, so a second WriteAll() would
// write the folder parts twice. It holds references, which must outlive it.
class PartWriter {
 public:
  PartWriter(IVfs& package, const PackageProperties& properties, IVfs& stored)
      : package_(package), properties_(properties), stored_(stored) {}

  void WriteAll() {
    WriteConnections("");
    WriteContentTypes();
    WritePart(kDescriptorPart, kDescriptor);
    WriteCoreParts();
  }

 private:
  /// Covers the folders below too, and notes the folders and extensions that it meets.
  void WriteConnections(const rux::string& folder) {
    string_builder xml;
    xml << kRootTag << R"(<group name="default">)";
    // Several stored names can decode to one. Following each would take exponential time.
    NameSet names;
    for (const torvek::fs::VfsNode& child : package_.listChildren(folder)) {
      // The first entry with a given name wins; later ones are neither followed nor linked.
      if (!names.insert(child.path).second) continue;
      const rux::string path = child_path(folder, child.path);
      const bool is_folder = package_.entryState(path).is_dir();
      if (is_folder) {
        WriteConnections(path);
      } else {
        extensions_.insert(rux::fs::ext_filename(child.path));
      }
      AppendLink(xml, child.path, is_folder, properties_.FindLink(folder, child.path));
    }
    // A folder without entries gets no link list, but it is still noted below and so gets a
    // "core.xml".
    if (!names.empty()) WritePart(child_path(folder, kConnectionsPart), xml << "</group></root>");
    // Noted after the recursion, so a folder "b" inside "a" gives the order b, a, root.
    folders_.push_back(folder);
  }

  void WriteContentTypes() {
    string_builder xml;
    xml << kContentTypesTag;
    // The set holds each extension once, however many files have it.
    for (const rux::string& extension : extensions_) {
      xml << R"(<Default Extension=")" << Escaped(extension) << R"(" ContentType=")"
          << ContentTypeOfExtension(extension) << R"("/>)";
    }
    WritePart(kContentTypesPart, xml << "</Types>");
  }

  void WriteCoreParts() {
    for (const rux::string& folder : folders_) WriteCorePart(folder);
  }

  void WriteCorePart(const rux::string& folder) {
    string_builder xml;
    xml << kRootTag << R"(<group name="content"><node name="asset" class="schema.quorvane.package.1.asset">)";
    const rux::option_value* inherited = properties_.FindNodeProperty("", kIdentifierProperty);
    // A folder without an identifier of its own takes over the one of the root. If it has one,
    // AppendProperties() writes it below, and a second here would be a duplicate. This covers the
    // root too, which finds its own.
    if (inherited && !properties_.FindNodeProperty(folder, kIdentifierProperty)) {
      AppendProperty(xml, kIdentifierProperty, inherited->type, Escaped(inherited->value));
    }
    if (const PackagePropertyMap* node = properties_.FindNode(folder)) AppendProperties(xml, *node);
    xml << "</node></group>";
    if (folder == kLegacyFolder) xml << kLegacyGroup;
    WritePart(child_path(folder, kCorePart), xml << "</root>");
  }

  // Takes the path as users see it and encodes it here, so callers must not encode it themselves.
  void WritePart(std::string_view path, std::string_view document) {
    const rux::archive::archive_ptr file = OpenToReplace(stored_, UriEncodePath(path));
    if (!file) rux::raise<qel_package_error>(kCannotOpenPart);
    rux::archive::writer& out = *file->query_writer();
    // An older part may be longer: writing 300 bytes over 500 would leave 200 stale bytes behind
    // the end of the new document.
    out.truncate(0);
    rux::archive::block_write(out, rux::as_bytes(kXmlDeclaration));
    rux::archive::block_write(out, rux::as_bytes(document));
  }

  IVfs& package_;
  const PackageProperties& properties_;
  IVfs& stored_;
  // Starts with "xml", so that the content type table covers that extension even if no entry of
  // the package has it.
  NameSet extensions_{"xml"};
  std::vector<rux::string> folders_;  ///< Each before its parent.
};

}  // namespace

void WritePackageParts(IVfs& package, const PackageProperties& properties, IVfs& stored) {
  PartWriter(package, properties, stored).WriteAll();
}

}  // namespace quorvane::platform::assets
