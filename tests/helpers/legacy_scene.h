#pragma once

#include <map>
#include <string>
#include <string_view>

#include "helpers/zip_tool.h"

// Scenes and packages of the legacy layout, put together by hand. Nothing is escaped.
//
//   LegacyScene scene;
//   scene.Object("2", "Red", "Demo", LegacyValue("vector4", "tint", "1 0 0 1"));
//   folder_.Write("old.zip", scene.Package());  // Converts when opened, if "DemoSchema" is known.
namespace test {

inline std::string LegacyValue(const std::string& keyword, const std::string& name,
                               const std::string& content) {
  return "<" + keyword + " name=\"" + name + "\">" + content + "</" + keyword + ">";
}

/// An entry of the instancing or the connecting group.
inline std::string LegacyPair(const std::string& outer, const std::string& inner,
                              const std::string& content = "") {
  return "<node name=\"" + outer + "\"><node name=\"" + inner + "\">" + content + "</node></node>";
}

/// The content of the scene's groups. A test may append to them what the operations would not write.
struct LegacyScene {
  std::string instancing;
  std::string connecting;
  std::string objects;
  std::string xref;
  bool is_material_library = true;

  /// The object `id` for the asset `name` of the schema `family` + "Schema".
  LegacyScene& Object(const std::string& id, const std::string& name, const std::string& family,
                      const std::string& values = "") {
    objects += "<node name=\"" + id + "\">" + LegacyValue("string", "fullname", name) +
               "<group name=\"YXO\">" + LegacyValue("string", "ClassID", "ZELKSurfaceMaterialDefinition") +
               "<group name=\"properties\">" + values +
               LegacyValue("string", "UIDefinition", "Mats/" + family + "/UI.xml") +
               "</group></group></node>";
    return *this;
  }

  LegacyScene& Derive(const std::string& id, const std::string& base_id) {
    instancing += LegacyPair(id, base_id);
    return *this;
  }

  /// Makes the object an instance of a definition in another library.
  LegacyScene& Refer(const std::string& id, const std::string& library, const std::string& definition) {
    instancing += LegacyPair(id, library, LegacyValue("string", "ref", definition));
    return *this;
  }

  LegacyScene& Connect(const std::string& id, const std::string& owner_id, const std::string& property) {
    connecting += LegacyPair(id, owner_id, LegacyValue("string", "OP", property));
    return *this;
  }

  /// Says where another library was.
  LegacyScene& Target(const std::string& library, const std::string& path, const std::string& version) {
    xref +=
        "<node name=\"" + library + R"(" class="schema.quorvane.data.1.xref-target"><node name="plugin">)" +
        LegacyValue("uri", "path", path) + " </node>" + LegacyValue("uint32", "version", version) + "</node>";
    return *this;
  }

  /// The "objects.xml".
  std::string Xml() const {
    return R"(<root><group name="default"><group name="graph"><group name="instancing">)" + instancing +
           R"(</group><group name="connecting">)" + connecting + R"(</group></group><group name="objects">)" +
           LegacyValue("bool", "is material library", is_material_library ? "1" : "0") + objects +
           R"(</group><link name="xref" class="schema.quorvane.data.1.xref">)" + xref +
           "</link></group></root>";
  }

  /// The zip of the library `identifier`. `files` are named relative to its root folder, and may replace
  /// "objects.xml".
  std::string Package(const std::string& identifier = "Old",
                      std::map<std::string, std::string> files = {}) const {
    files.try_emplace("objects.xml", Xml());
    std::map<std::string, std::string> entries;
    for (const auto& [name, content] : files) entries["yxo/" + identifier + "/" + name] = content;
    return MakeZipOf(entries);
  }
};

/// A material library that converts with the schemas of schemas.h: "Red" with gloss 0.25, its instance
/// "Pink", and "Wall", to whose "diffuse" the texture "Bricks" is connected, with an embedded image.
inline std::string DemoLegacyLibrary() {
  return LegacyScene()
      .Object("2", "Red", "Demo",
              LegacyValue("vector4", "tint", "1 0 0 1") + LegacyValue("scalar", "gloss", "0.25"))
      .Object("3", "Pink", "Demo", LegacyValue("vector4", "tint", "1 0.5 0.5 1"))
      .Object("4", "Wall", "Textured")
      .Object("5", "Bricks", "Bitmap",
              LegacyValue("uri", "image", "qel:?asset=/yxo/Old/resources/5/0_bricks_png"))
      .Derive("3", "2")
      .Connect("5", "4", "diffuse")
      .Package("Old", {{"resources/5/0_bricks.png", "image of bricks"}});
}

}  // namespace test
