#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "quorvane/platform/assets/calyxon.h"

namespace test {

/// Gives back what a host was handed. A library that refuses to close fails the test.
struct GiveBack {
  void operator()(auto* object) const { object->Release(); }

  void operator()(quorvane::platform::assets::IAssetLibrary* library) const {
    EXPECT_TRUE(quorvane::platform::assets::GetIAssetLibraryManager()->CloseAssetLibrary(library))
        << "an asset of the library is still held";
  }
};

/// Owns an instance, definition, iterator, serializer, deserializer, batch loader or one use of a library.
template <class T>
using Held = std::unique_ptr<T, GiveBack>;

/// `auto copy = Hold(instance->Clone());`
template <class T>
Held<T> Hold(T* object) {
  return Held<T>(object);
}

}  // namespace test
