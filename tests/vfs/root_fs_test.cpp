/*
 * Mounts file systems in one tree and checks which of them serves a path, how a copy crosses from
 * one to another and when a mount may go. An absolute path is matched against the mount points,
 * and what is left over is the path inside the file system found. The root has to be mounted
 * before anything else, and unmounting goes from the innermost mount outwards.
 */
#include "rux/torvek/vfs/root_fs.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/file_systems.h"
#include "helpers/zip_tool.h"

namespace torvek::fs {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(RootFs, StartsWithTheRootAndMountsOnlyOnDirectories) {
  RootFs tree("tree");
  InMemory top("top");
  InMemory other("other");
  EXPECT_EQ(tree.locate("/").state, state_invalid);
  EXPECT_EQ(tree.mount("/x", &top), fs_mount_refused);
  EXPECT_FALSE(top.isMounted());
  EXPECT_EQ(top.mountPath(), "");

  ASSERT_EQ(tree.mount("/", &top), fs_ok);
  EXPECT_EQ(top.rootFs(), &tree);
  test::Put(top, "d/file", "");
  for (const char* path : {"/", "/missing", "/d/file", "d"}) {
    EXPECT_EQ(tree.mount(path, &other), fs_mount_refused) << path;
  }

  // Mounting a file system that is already in the tree answers ok but adds nothing: its path stays
  // "/" and no mount appears below.
  EXPECT_EQ(tree.mount("/d", &top), fs_ok);
  EXPECT_EQ(top.mountPath(), "/");
  EXPECT_FALSE(tree.hasMountBelow("/"));
}

/// Memory at "/", and a zip at "/a/x".
class MountedTree : public testing::Test {
 protected:
  MountedTree() {
    // The directory has to exist before the second mount, which would be refused otherwise.
    recursive_create_dir(top_, "a/x");
    tree_.mount("/", &top_);
    tree_.mount("/a/x", &zip_.fs);
  }

  RootFs tree_{"tree"};
  InMemory top_{"top"};
  test::MemoryZip zip_;
};

TEST_F(MountedTree, LongestMountedPrefixServesAPath) {
  EXPECT_THAT(tree_.locate("/a/x/f").node, FieldsAre("f", &zip_.fs));
  // Prefixes match whole names, so the mount at "/a/x" does not claim "/a/xy".
  EXPECT_THAT(tree_.locate("/a/xy").node, FieldsAre("a/xy", &top_));
  EXPECT_THAT(tree_.locate("/a/x").node, FieldsAre("", &zip_.fs));
  EXPECT_EQ(tree_.locate("/a/x").state, state_mount_point);
  EXPECT_EQ(tree_.locate("a/x").state, state_invalid);

  // Mount points are kept with a trailing slash, and this lookup needs it.
  EXPECT_EQ(tree_.getFs("/a/x"), nullptr);
  EXPECT_EQ(tree_.getFs("/a/x/"), &zip_.fs);
  const rux::range<MountInfo> mounts = tree_.mountedFs();
  EXPECT_THAT(std::vector(mounts.begin(), mounts.end()),
              ElementsAre(FieldsAre("/", &top_), FieldsAre("/a/x/", &zip_.fs)));
}

TEST_F(MountedTree, CopiesAcrossFileSystemsAndFlushesThem) {
  test::Put(top_, "source", "bytes");
  // The absolute source is found through the tree, in top_, while the relative target lies in the
  // zip itself.
  EXPECT_EQ(zip_.fs.copyFrom("/source", "copy"), fs_ok);
  tree_.flush();
  EXPECT_THAT(test::ReadZip(test::ContentOf(*zip_.package)), ElementsAre(test::ZipEntry{"copy", "bytes"}));
}

TEST_F(MountedTree, NothingGoesWhileAFileSystemIsMountedBelowIt) {
  EXPECT_EQ(top_.removeEntry("a"), fs_mount_below);
  EXPECT_EQ(tree_.unmount("/"), fs_mount_below);
  EXPECT_EQ(tree_.unmount("/b"), fs_not_found);

  EXPECT_EQ(tree_.unmount("/a/x"), fs_ok);
  EXPECT_FALSE(zip_.fs.isMounted());
  EXPECT_EQ(recursive_remove(top_, "a"), fs_ok);
  EXPECT_EQ(tree_.unmount("/"), fs_ok);
}

}  // namespace
}  // namespace torvek::fs
