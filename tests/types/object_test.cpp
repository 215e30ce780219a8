/*
 * Checks the life of objects whose types are put together at run time: creation, loading, cloning,
 * removal and the walk through their parts. Probes set up by Logged append a name to destroyed_
 * when they are destructed, which shows the order of destruction, and heap_ shows whether memory
 * is left over. An object belongs to a HeapObject or to a namespace; once detached from its
 * namespace it has to be destroyed by hand.
 */
#include "rux/torvek/object.h"

#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "helpers/bytes.h"
#include "rux/torvek/sub_object.h"
#include "types/type_tree.h"

namespace torvek {
namespace {

using test::Hex;
using test::Probe;
using testing::ElementsAre;

struct Unmakeable {
  Unmakeable() { throw std::runtime_error("cannot be made"); }
};

// Takes memory from its heap as soon as it is made.
struct FilledArrayTraits : DefaultValueTraits<Array> {
  // The name int is looked up from the type's owner, so the type must sit in a tree that knows it.
  static void construct(Array* place, Type type, rux::heap& heap, rux::ext_heap& ext_heap) {
    std::construct_at(place, heap, ext_heap, type.owner().ResolveTypePath("int"))->resize(1);
  }
};

class Objects : public test::TypeTree {
 protected:
  // The probes write to destroyed_, which dies before the holder in the base class, so they have
  // to go first.
  ~Objects() override { holder_.destroyObjects(root_); }

  Object Logged(Object probe, const char* name) {
    // The name is kept as a pointer and must outlive the probe; the tests pass literals.
    probe.as<Probe>().on_destruct = [this, name] { destroyed_.push_back(name); };
    return probe;
  }

  Object Store(const char* path, const char* name) {
    const Namespace space = root_.CreateNamespacePath(path, '.').locateNamespace(path);
    return Logged(Make(probe_).adoptInto(space, name), name);
  }

  const Type probe_ = Probe::Register(root_);
  std::vector<std::string> destroyed_;
};

TEST_F(Objects, ARecordIsOneAllocationAndItsCloneIsIndependent) {
  const Type record =
      Composite({TypeOf("bool"), ArrayOf(TypeOf("string")), TypeOf("type"), TypeOf("double")});
  const Object original = holder_.createObject(record, root_, "original");
  // An empty array takes no memory of its own, so the block of the record is the only one.
  EXPECT_EQ(heap_.allocations(), 1u);

  // In order: true, an array of one string "ab", nothing at all for the type, and 1.5.
  const std::string bytes = Hex("01  01 00 00 00 02 00 00 00 61 62  00 00 00 00 00 00 F8 3F");
  Load(original, bytes);
  EXPECT_EQ(original.item(3).as<double>(), 1.5);

  const Object clone = holder_.objectFactory().clone(original, root_, "clone");
  EXPECT_EQ(Saved(clone), bytes);
  clone.item(1).as<Array>()[0].as<rux::string>() = "changed";
  EXPECT_EQ(Saved(original), bytes);
  EXPECT_EQ(CompareObjects(original, clone), std::nullopt);

  holder_.eraseObject(original, root_, "original");
  EXPECT_TRUE(holder_.removeObject(root_, "clone"));
  EXPECT_FALSE(holder_.removeObject(root_, "clone"));
  EXPECT_EQ(heap_.live(), 0u);
}

TEST_F(Objects, PlainRecordsAreStoredWithoutTheirPadding) {
  const Type record = Composite({TypeOf("bool"), TypeOf("double")});
  const std::string bytes = Hex("01  00 00 00 00 00 00 F8 3F");
  const HeapObject loaded = Make(record);
  // In memory the double has to start at byte 8, but only 1 + 8 = 9 bytes are stored.
  EXPECT_EQ(Load(loaded.get(), bytes), 9u);
  const HeapObject copy = Make(record);
  copy.get().assign(loaded.get());
  EXPECT_EQ(Saved(copy.get()), bytes);
}

TEST_F(Objects, ItemsAreDestructedLastFirst) {
  HeapObject pair = Make(Composite({probe_, probe_}));
  Logged(pair.get().item(0), "first");
  Logged(pair.get().item(1), "second");
  pair.reset();
  pair.reset();
  EXPECT_THAT(destroyed_, ElementsAre("second", "first"));
}

TEST_F(Objects, AFailedCreationLeaksNothingAndKeepsTheOldPayload) {
  const Type filled = TypeAssembler(&PrimitiveMethods<Array, FilledArrayTraits>::instance()).adoptBy(root_);
  const Type unmakeable = TypeAssembler(&PrimitiveMethods<Unmakeable>::instance()).adoptBy(root_);
  HeapObject held = Make(probe_);
  Logged(held.get(), "old");
  // filled already holds memory when unmakeable throws. That memory and the block of the record
  // must be freed, which leaves the old probe as the one live allocation.
  EXPECT_THROW(held.create(Composite({filled, unmakeable})), std::runtime_error);
  EXPECT_EQ(held.type(), probe_);
  EXPECT_EQ(heap_.live(), 1u);
  EXPECT_THAT(destroyed_, ElementsAre());

  held.create(filled);
  EXPECT_THAT(destroyed_, ElementsAre("old"));

  // The clone fails at its third allocation. The two it got are given back, and the two still live
  // belong to held.
  heap_.FailAfter(2);
  EXPECT_THROW(holder_.objectFactory().clone(held.get(), root_, "clone"), std::bad_alloc);
  EXPECT_FALSE(root_.findObject("clone"));
  EXPECT_EQ(heap_.live(), 2u);
}

TEST_F(Objects, MovingAHeapObjectDestroysOnlyWhatItReplaces) {
  HeapObject kept = Make(probe_);
  HeapObject replaced = Make(probe_);
  Logged(kept.get(), "kept");
  Logged(replaced.get(), "replaced");
  // The old payload goes at once, while the moved one lives on under its new owner and is not
  // logged yet.
  replaced = std::move(kept);
  EXPECT_THAT(destroyed_, ElementsAre("replaced"));
}

TEST_F(Objects, RemovingAChildDestroysItsDescendantsObjectsFirst) {
  Store("lib", "b");
  Store("lib", "a");
  Store("lib.z", "deep z");
  Store("lib.y", "deep y");
  Store("other", "stays");
  EXPECT_TRUE(holder_.removeChild(root_, root_.findChild("lib").name()));
  // Child namespaces go first, in the order of their names and not of storing, then the objects of
  // lib itself.
  EXPECT_THAT(destroyed_, ElementsAre("deep y", "deep z", "a", "b"));
  EXPECT_FALSE(holder_.removeChild(root_, "lib"));

  const Namespace other = root_.findChild("other");
  Store("other.inner", "inner");
  holder_.clearNamespace(other);
  EXPECT_TRUE(other.empty());
  EXPECT_EQ(heap_.live(), 0u);
}

TEST_F(Objects, ADestructorMayRemoveItsNeighbours) {
  Store("", "b");
  Store("", "c");
  // This replaces the logging, so "a" leaves no entry. When it runs, "a" is no longer listed, and
  // it destroys "b", the next in line, so the walk must not hold on to "b".
  Store("", "a").as<Probe>().on_destruct = [this] {
    EXPECT_FALSE(holder_.detachObject(root_, "a"));
    holder_.destroyObject(holder_.detachObject(root_, "b"));
  };
  holder_.destroyObjects(root_);
  EXPECT_THAT(destroyed_, ElementsAre("b", "c"));
}

TEST_F(Objects, TheTreeFreesWhatIsListedButNotWhatWasDetached) {
  Object detached;
  {
    const RootHolder tree("short-lived", heap_, ext_heap_);
    Logged(tree.createObject(probe_, tree.root(), "listed"), "listed");
    Logged(tree.createObject(probe_, tree.root(), "detached"), "detached");
    // The object outlives its tree, but its type lives in the fixture's tree and both trees use
    // one heap, so it can still be destroyed below.
    detached = tree.detachObject(tree.root(), "detached");
  }
  EXPECT_THAT(destroyed_, ElementsAre("listed"));
  holder_.destroyObject(detached);
}

TEST_F(Objects, SubObjectsCoverBasesAndMembers) {
  TypeAssembler assembler;
  assembler.addBase("double", TypeOf("double"))
      .addItem("n", "int", TypeOf("int"))
      .addItem("on", "", TypeOf("bool"));
  const HeapObject held = Make(assembler.adoptBy(root_));
  const auto* const base = static_cast<const char*>(held.get().data());

  std::vector<std::string> parts;
  for (const ConstSubObject& part : subObjects<ConstObject>(held.get())) {
    parts.push_back(std::string(part.type().name()) +
                    std::to_string(static_cast<const char*>(part.data()) - base));
  }
  // The base comes first at 0, n follows the eight-byte double at 8, and on follows the int at 12.
  EXPECT_THAT(parts, ElementsAre("double0", "int8", "bool12"));

  const SubObject whole = SubObject::whole(held.get());
  EXPECT_TRUE(HaveSameType(whole.asObject(), held.get()));
  EXPECT_EQ(whole.data(), base);
  EXPECT_FALSE(whole.member("").valid());

  SubObject position = whole.member("on");
  EXPECT_EQ(compare(position++, whole.member("n")), 1);
  EXPECT_FALSE(position.valid());
  // The position past the last part is the end of the bool, 12 + 1 = 13. Stepping back leads to
  // part 2, as the base counts as part 0.
  EXPECT_EQ(position.data(), base + 13);
  EXPECT_EQ(--position, SubObject::at(held.get(), 2));
}

}  // namespace
}  // namespace torvek
