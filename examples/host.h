#pragma once

// What every host needs: ownership of the objects it is handed, and a running manager whose reports it hears.

#include <cstdint>
#include <iostream>
#include <memory>

#include "quorvane/platform/assets/calyxon.h"

namespace assets = quorvane::platform::assets;
using quorvane::platform::core::string::UTF8String;
using quorvane::platform::core::string::WideString;
using IProperty = assets::IPropertyTable::IProperty;

struct GiveBack {
  void operator()(auto* object) const { object->Release(); }
  void operator()(assets::IAssetLibrary* library) const {
    assets::GetIAssetLibraryManager()->CloseAssetLibrary(library);
  }
};

/// Owns an instance, a definition, an iterator or an open library.
template <class T>
using Held = std::unique_ptr<T, GiveBack>;

/// Keeps the manager running, and prints why it refuses what it refuses. It must outlive all that is Held.
class Host : private assets::ReportSink {
 public:
  Host() {
    assets::SetReportSink(this);
    manager.Initialize();
  }

  ~Host() override {
    manager.Shutdown();
    assets::SetReportSink(nullptr);
  }

  assets::IAssetLibraryManager& manager = *assets::GetIAssetLibraryManager();

 private:
  void Warning(WideString message, std::uintptr_t, std::uintptr_t) override {
    std::cerr << "warning: " << message.toUTF8() << '\n';
  }

  void Error(WideString message, std::uintptr_t, std::uintptr_t) override {
    std::cerr << "error: " << message.toUTF8() << '\n';
  }
};
