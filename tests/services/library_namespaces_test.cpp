/*
 * Creates the namespaces of a library below a root held on the default heap, checks their full
 * names and then asks for a taken name again.
 */
#include "calyxon4/services/library_namespaces.h"

#include <gmock/gmock.h>

#include "helpers/throws.h"
#include "rux/common/ext_heap.h"
#include "rux/torvek/root_context.h"

namespace quorvane::platform::assets {
namespace {

class LibraryNamespacesTest : public testing::Test {
 protected:
  // Must stay above libraries_, which is built from its root; members are initialized in the order
  // of declaration.
  torvek::RootHolder tree_{"root", *rux::get_default_heap(), *rux::get_dummy_extern_heap()};
  torvek::Namespace libraries_ = CreateChildNamespace(tree_.root(), "slib");
};

TEST_F(LibraryNamespacesTest, ALibraryGetsThreeChildren) {
  const LibraryNamespaces made = SetupLibraryNamespaces(libraries_, "mats");
  // The name of the root is left out of full names, hence the leading dot.
  EXPECT_EQ(made.parent.fullName(), ".slib");
  EXPECT_EQ(made.library.fullName(), ".slib.mats");
  EXPECT_EQ(made.schema.fullName(), ".slib.mats.schema");
  EXPECT_EQ(made.asset.fullName(), ".slib.mats.asset");
  EXPECT_EQ(made.tmpAsset.fullName(), ".slib.mats.tmpAsset");
}

TEST_F(LibraryNamespacesTest, ATakenNameIsRefusedAndKeepsItsNamespace) {
  const LibraryNamespaces first = SetupLibraryNamespaces(libraries_, "mats");

  EXPECT_THAT([&] { SetupLibraryNamespaces(libraries_, "mats"); },
              test::ThrowsAt<namespace_creating_failed>(245, ".slib failed to create child namespace mats"));
  // The refused call must not replace or remove the namespace that the first call made.
  EXPECT_TRUE(libraries_.findChild("mats") == first.library);
  // Names differ by letter case, so Mats is still free beside mats.
  EXPECT_EQ(CreateChildNamespace(libraries_, "Mats").fullName(), ".slib.Mats");
}

}  // namespace
}  // namespace quorvane::platform::assets
