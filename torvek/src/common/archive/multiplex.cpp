#include "rux/common/archive/multiplex.h"

#include <utility>

#include "rux/common/scope_exit.h"

namespace rux::archive {
namespace {

class multiplex_base : public archiveT<random> {
 public:
  multiplex_base(iarchive& source, std::shared_ptr<iarchive> owner)
      : source_(source), source_random_(*source.query_random()), owner_(std::move(owner)) {}

  std::uint64_t offset() override { return position_; }
  std::uint64_t size() override { return source_random_.size(); }
  std::uint64_t seek(std::uint64_t offset) override { return position_ = source_random_.seek(offset); }

 protected:
  reader& source_reader() { return *source_.query_reader(); }
  writer& source_writer() { return *source_.query_writer(); }

  /// The view ends up where the source stopped, also when the operation throws.
  template <class Operation>
  auto at_position(Operation operation) {
    source_random_.seek(position_);
    const scope_exit follow([this] { position_ = source_random_.offset(); });
    return operation();
  }

 private:
  iarchive& source_;
  random& source_random_;
  std::shared_ptr<iarchive> owner_;
  std::uint64_t position_ = 0;
};

template <class Base>
class multiplex_reader : public Base, public reader {
 public:
  using Base::Base;

  reader* query_reader() override { return this; }

  std::size_t read(byte_span into) override {
    return this->at_position([&] { return this->source_reader().read(into); });
  }
  bool readable() override {
    return this->at_position([&] { return this->source_reader().readable(); });
  }
  view_ptr view_read(region offsets) override {
    return this->at_position([&] { return this->source_reader().view_read(offsets); });
  }
  bool viewable() override { return this->source_reader().viewable(); }
};

class multiplex_writer : public multiplex_base, public writer {
 public:
  using multiplex_base::multiplex_base;

  writer* query_writer() override { return this; }

  std::size_t write(const_byte_span bytes) override {
    return at_position([&] { return source_writer().write(bytes); });
  }
  std::uint64_t truncate(std::uint64_t size) override {
    return at_position([&] { return source_writer().truncate(size); });
  }
  bool writable() override {
    return at_position([&] { return source_writer().writable(); });
  }
  view_ptr view_write(region offsets) override {
    return at_position([&] { return source_writer().view_write(offsets); });
  }
  void sync() override { source_writer().sync(); }
  bool viewable() override { return source_writer().viewable(); }
};

archive_ptr make_view(iarchive& source, std::shared_ptr<iarchive> owner, view_access access) {
  switch (access) {
    case view_access::read: return make_archive<multiplex_reader<multiplex_base>>(source, std::move(owner));
    case view_access::write: return make_archive<multiplex_writer>(source, std::move(owner));
    case view_access::read_write: break;
  }
  return make_archive<multiplex_reader<multiplex_writer>>(source, std::move(owner));
}

}  // namespace

archive_ptr multiplex_deletor(iarchive& source, view_access access) {
  return make_view(source, nullptr, access);
}

archive_ptr multiplex_owner(std::shared_ptr<iarchive> source, view_access access) {
  iarchive& archive = *source;
  return make_view(archive, std::move(source), access);
}

}  // namespace rux::archive
