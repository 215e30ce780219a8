#include "rux/common/ext_heap.h"

#include "rux/common/never_destroyed.h"

namespace rux {
namespace {

class dummy_extern_heap final : public ext_heap {
 public:
  void* malloc(std::size_t, std::size_t, std::size_t) override { return nullptr; }
  void free(void*, std::size_t, std::size_t) override {}
  offset_range allocate_range(std::size_t) override { return {}; }
  void free_range(offset_range) override {}
};

constinit never_destroyed<dummy_extern_heap> the_dummy_extern_heap;

}  // namespace

ext_heap* get_dummy_extern_heap() { return &*the_dummy_extern_heap; }

}  // namespace rux
