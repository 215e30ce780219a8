// create_library FILE
//
// Saves a new library with a handful of materials, one of them with a texture whose image is embedded.

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "host.h"

namespace {

// The image stays null for a material without a texture, and CreateLibrary then makes no second
// asset.
struct Material {
  const char* name;
  const char* category;
  double red, green, blue;
  double gloss;
  const char* image = nullptr;
};

// The folder is joined to the file name by the compiler, so DATA_FOLDER has to be defined as a
// string literal.
constexpr Material kMaterials[] = {
    {"Brass", "Metal", 0.71, 0.65, 0.26, 0.8},
    {"Chalk", "Stone", 0.95, 0.95, 0.92, 0.05},
    {"Slate", "Stone", 0.25, 0.28, 0.31, 0.3},
    {"Tiles", "Ceramic", 1, 1, 1, 0.9, DATA_FOLDER "/checker.ppm"},
};

void Check(bool succeeded, const std::string& action) {
  if (!succeeded) throw std::runtime_error("cannot " + action);
}

// A missing property is reported by name. A property of another type makes the cast to a reference
// throw std::bad_cast, which main catches like the other errors. The result refers into the asset,
// so it is used while the asset is held.
template <class Value>
Value& ValueOf(assets::IAssetInstance& asset, const char* name) {
  IProperty* property = asset.FindProperty(UTF8String(name));
  Check(property != nullptr, std::string("find the property ") + name);
  return dynamic_cast<Value&>(*property->GetValue());
}

// The schema is handed out as a plain pointer that nothing here gives back, unlike the instances
// and the library.
assets::IAssetSchema* LoadSchema(assets::IAssetLibraryManager& manager, const std::string& name) {
  const std::string path = DATA_FOLDER "/" + name + ".xml";
  assets::IAssetSchema* schema = manager.LoadSchemaFile(UTF8String(path));
  Check(schema != nullptr, "load " + path);
  return schema;
}

Held<assets::IAssetInstance> NewAsset(assets::IAssetLibraryManager& manager, assets::IAssetSchema* schema) {
  Held<assets::IAssetInstance> asset(manager.CreateAssetInstance(schema, UTF8String(), UTF8String()));
  Check(asset != nullptr, "make an instance");
  asset->NewVersionGUID();
  return asset;
}

// Relies on the schema having a color and a gloss. The 1 after blue is alpha, and the last 0 is
// the index, as each value has one element here.
void Describe(assets::IAssetInstance& asset, const Material& material) {
  asset.SetUIName(UTF8String(material.name));
  asset.AddCategory(UTF8String(material.category));
  ValueOf<IProperty::IColorValue>(asset, "color").Set(material.red, material.green, material.blue, 1, 0);
  ValueOf<IProperty::IScalarValue>(asset, "gloss").Set(material.gloss, 0);
}

void CreateLibrary(assets::IAssetLibraryManager& manager, const std::string& path) {
  LoadSchema(manager, "CommonSchema");  // The base of all others.
  assets::IAssetSchema* surface = LoadSchema(manager, "SurfaceSchema");
  assets::IAssetSchema* bitmap = LoadSchema(manager, "BitmapSchema");

  // Declared before the assets of the loop, so it is closed after they are given back, even when
  // an exception ends the work early.
  const Held<assets::IAssetLibrary> library(
      manager.CreateAssetLibrary(UTF8String(path), assets::kEmbedFiles));
  Check(library != nullptr, "create " + path);

  for (const Material& material : kMaterials) {
    const auto asset = NewAsset(manager, surface);
    Describe(*asset, material);
    // The texture is an asset of its own, made from the bitmap schema and connected to the color.
    // The material keeps the plain color set by Describe as well. All this has to happen before
    // CreatePreset, which takes the material as it is then.
    if (material.image) {
      const auto texture = NewAsset(manager, bitmap);
      ValueOf<IProperty::IUriValue>(*texture, "image").Set(UTF8String(material.image), 0);
      asset->FindProperty(UTF8String("color"))->ConnectAsset(texture.get());
    }
    Check(library->CreatePreset(asset.get(), UTF8String(material.name), /*hidden=*/false), "add a preset");
  }
  // Comes after the loop, so one save covers all the materials.
  Check(manager.SaveAssetLibrary(library.get()), "save " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: create_library FILE\n";
    return 2;
  }
  try {
    // Made before CreateLibrary is called, so the manager still runs when the objects held in
    // there are given back. Exit code 2 stands for wrong usage and 1 for work that failed.
    const Host host;
    CreateLibrary(host.manager, std::filesystem::absolute(argv[1]));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "create_library: " << error.what() << '\n';
    return 1;
  }
}
