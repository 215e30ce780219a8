// list_library FILE
//
// Prints every preset of a library with its values and connections. No schema needs loading: a library
// carries its own.

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "host.h"

namespace {

// Works for whatever writes its name into a string it is given: here properties, definitions and
// iterators.
std::string NameOf(const auto& named) {
  UTF8String name;
  named.GetName(name);
  return name.toUTF8();
}

void PrintElement(const IProperty::IValue* value, std::uint64_t index) {
  if (const auto* boolean = dynamic_cast<const IProperty::IBooleanValue*>(value)) {
    std::cout << (boolean->Get(index) ? " true" : " false");
  } else if (const auto* integer = dynamic_cast<const IProperty::IIntegerValue*>(value)) {
    std::cout << ' ' << integer->Get(index);
  } else if (const auto* scalar = dynamic_cast<const IProperty::IScalarValue*>(value)) {
    std::cout << ' ' << scalar->Get(index);
  } else if (const auto* color = dynamic_cast<const IProperty::IColorValue*>(value)) {
    double r = 0, g = 0, b = 0, a = 0;
    color->Get(r, g, b, a, index);
    std::cout << " (" << r << ", " << g << ", " << b << ", " << a << ')';
  } else if (const auto* string = dynamic_cast<const IProperty::IStringValue*>(value)) {
    UTF8String text;
    string->Get(text, index);
    std::cout << " \"" << text.view() << '"';
  } else if (const auto* binary = dynamic_cast<const IProperty::IBinaryValue*>(value)) {
    std::cout << ' ' << binary->GetSize(index) << " bytes";
  }
}

// Puts a property on one line, first its elements and then an arrow for each connected asset. A
// gloss of 0.8 gives "gloss = 0.8" after the indent. A property without elements still shows its
// name and the equals sign.
void PrintProperty(const IProperty& property) {
  std::cout << "  " << NameOf(property) << " =";
  for (std::uint64_t i = 0; i < property.GetValue()->GetDimension(); ++i) {
    PrintElement(property.GetValue(), i);
  }

  for (std::uint64_t i = 0; i < property.GetConnectedAssetCount(); ++i) {
    const Held<assets::IAssetInstance> connected(property.GetConnectedAsset(i));
    // The name comes from the definition behind the connected instance. Either of the two may be
    // null, and the connection is then listed as unknown rather than left out.
    const Held<assets::IAssetDefinition> preset(connected ? connected->GetDefinition() : nullptr);
    std::cout << " <- " << (preset ? NameOf(*preset) : "(unknown)");
  }
  std::cout << '\n';
}

void PrintProperties(const auto& asset) {
  auto* properties = asset.GetProperties(/*public_only=*/true);
  // IsValid is asked first because an asset may have no properties to show, and Current is read
  // before Next moves on.
  for (bool more = properties->IsValid(); more; more = properties->Next()) {
    PrintProperty(*properties->Current());
  }
  // An enumeration goes back through the asset that made it, so it cannot be kept in a Held, which
  // would call Release.
  asset.ReleaseEnumeration(properties);
}

/// False if its values cannot be read, as when the library lacks its schema.
bool PrintPreset(assets::IAssetDefinition::IIterator& at) {
  UTF8String schema;
  at.GetBaseSchema(schema);
  // Printed from the iterator before the definition is asked for, so a preset that cannot be read
  // still appears in the list.
  std::cout << NameOf(at) << " (" << schema.view() << ")\n";

  const Held<assets::IAssetDefinition> preset(at.GetDefinition());
  if (!preset) return false;

  // Only an instance hands out its connected assets. A preset whose connections form a cycle has none.
  if (const Held<assets::IAssetInstance> instance{preset->CreateInstance()}) {
    PrintProperties(*instance);
  } else {
    PrintProperties(*preset);
  }
  return true;
}

void ListLibrary(assets::IAssetLibraryManager& manager, const std::string& path) {
  // On a working copy, so that even a legacy library, which opening converts, stays as it is.
  const Held<assets::IAssetLibrary> library(manager.OpenAssetLibraryWorkingCopy(UTF8String(path)));
  // Whether the file exists is asked only after opening has failed, to choose between the two
  // messages.
  if (!library) {
    throw std::runtime_error(path +
                             (std::filesystem::exists(path) ? " is no readable library" : " is missing"));
  }

  std::uint64_t count = 0;
  std::string unreadable;
  const Held<assets::IAssetDefinition::IIterator> presets(library->GetAssetDefinitionIterator());
  // An unreadable preset is counted too and does not stop the loop. Its name is collected, so the
  // rest is listed first.
  for (bool more = !presets->IsEmpty(); more; more = presets->Next(), ++count) {
    if (!PrintPreset(*presets)) unreadable += ' ' + NameOf(*presets);
  }
  std::cout << count << " presets\n";
  // Thrown after the full list and the count are out, so the user has both and the program still
  // ends with exit code 1.
  if (!unreadable.empty()) throw std::runtime_error("cannot read these presets:" + unreadable);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: list_library FILE\n";
    return 2;
  }
  try {
    // The host has to be there before the library is opened and until it is closed. It lives in
    // the try block, so the manager has shut down before an error is printed.
    const Host host;
    ListLibrary(host.manager, std::filesystem::absolute(argv[1]));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "list_library: " << error.what() << '\n';
    return 1;
  }
}
