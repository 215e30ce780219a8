#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "helpers/manager_fixture.h"

namespace test {

/// For tests of library files, which matter here and not their content.
class LibraryTest : public DemoSchemasTest {
 protected:
  /// Saves and closes a library with the one preset "first".
  void MakeLibrary(std::string_view file, std::string_view identifier = "") {
    const auto library = Create(file, identifier);
    ASSERT_TRUE(AddPreset(library, "first", NewInstance()) && Save(library));
  }

  /// Null if the manager refuses.
  Held<IAssetLibrary> TryOpen(std::string_view file, bool working_copy, bool for_writing) {
    const auto path = Utf8(Path(file));
    if (working_copy) {
      return Hold(for_writing ? manager().OpenAssetLibraryWorkingCopyForWriting(path)
                              : manager().OpenAssetLibraryWorkingCopy(path));
    }
    return Hold(for_writing ? manager().OpenAssetLibraryForWriting(path) : manager().OpenAssetLibrary(path));
  }

  Held<IAssetLibrary> OpenCopy(std::string_view file, bool for_writing) {
    return Hold(Required(TryOpen(file, true, for_writing).release(), file));
  }

  bool ReopenForWriting(const Held<IAssetLibrary>& library) {
    IAssetLibrary* traded = library.get();
    return CheckTrade(library, manager().ReopenAssetLibraryForWriting(traded), traded);
  }

  bool ReopenReadOnly(const Held<IAssetLibrary>& library) {
    IAssetLibrary* traded = library.get();
    return CheckTrade(library, manager().ReopenAssetLibraryReadOnly(traded), traded);
  }

  void SetWritable(std::string_view file, bool writable) {
    using std::filesystem::perm_options;
    permissions(Path(file), std::filesystem::perms::owner_write,
                writable ? perm_options::add : perm_options::remove);
  }

 private:
  /// The library is either in the answer or still in the caller's pointer.
  static bool CheckTrade(const Held<IAssetLibrary>& library, IAssetLibrary* answer,
                         IAssetLibrary* const& left) {
    EXPECT_EQ(answer ? answer : left, library.get());
    EXPECT_TRUE(!answer || !left);
    return answer != nullptr;
  }
};

}  // namespace test
