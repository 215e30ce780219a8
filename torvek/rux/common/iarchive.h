#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "rux/common/bytes.h"
#include "rux/common/exception.h"

namespace rux {

/// An object that can end its own life.
class ideletor {
 public:
  virtual void destroy() noexcept = 0;
  virtual ~ideletor() = default;
};

/// Makes a `T` that was allocated with new able to delete itself.
template <class T>
class default_deletorT final : public ideletor, public T {
 public:
  using T::T;
  void destroy() noexcept override { delete this; }
};

}  // namespace rux

namespace rux::archive {

struct read_failed : exception {};
struct create_failed : exception {};
struct archive_open_file_failed : exception {};
struct archive_create_file_failed : exception {};
struct archive_stat_file_failed : exception {};
struct archive_append_failed : exception {};

/// The offsets [begin, end) of an archive.
struct region {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

/// A region of an archive, mapped into memory.
class view_imp {
 public:
  virtual std::uint8_t* address() const = 0;
  virtual region view_range() const = 0;
  virtual ~view_imp() = default;
};

/// Null is the empty view.
using view_ptr = std::unique_ptr<view_imp>;

class reader {
 public:
  /// Reads at the position and advances it. Answers the count, which may be less than is left.
  virtual std::size_t read(byte_span into) = 0;

  /// Whether the position is before the end.
  virtual bool readable() = 0;

  virtual view_ptr view_read(region /*offsets*/) { return nullptr; }
  virtual bool viewable() { return false; }

  /// The number of bytes left, known if the reader is also a sequence.
  virtual std::optional<std::uint64_t> remaining();

 protected:
  ~reader() = default;
};

class writer {
 public:
  /// Writes at the position and advances it. Answers the count; throws rather than write nothing.
  virtual std::size_t write(const_byte_span bytes) = 0;

  /// Shrinks the archive or extends it with zeros, keeps the position inside it, and answers the new size.
  virtual std::uint64_t truncate(std::uint64_t size) = 0;

  virtual bool writable() { return true; }
  virtual void sync() {}
  virtual view_ptr view_write(region /*offsets*/) { return nullptr; }
  virtual bool viewable() { return false; }

 protected:
  ~writer() = default;
};

class sequence {
 public:
  virtual std::uint64_t offset() = 0;
  virtual std::uint64_t size() = 0;

 protected:
  ~sequence() = default;
};

class forward : public sequence {
 protected:
  ~forward() = default;
};

class random : public forward {
 public:
  /// Answers the new position. Each archive says whether it may lie beyond the end.
  virtual std::uint64_t seek(std::uint64_t offset) = 0;

 protected:
  ~random() = default;
};

/// A byte stream. Each query answers one of its capabilities, borrowed, or null if it lacks that one.
class iarchive {
 public:
  iarchive() = default;
  iarchive(const iarchive&) = delete;
  iarchive& operator=(const iarchive&) = delete;

  virtual reader* query_reader() = 0;
  virtual writer* query_writer() = 0;
  virtual sequence* query_sequence() = 0;
  virtual forward* query_forward() = 0;
  virtual random* query_random() = 0;
  virtual ideletor* query_ideletor() = 0;
  virtual ~iarchive() = default;
};

/// The base of an archive with the given capabilities. A derived class may add a writer or an ideletor.
template <class... Capabilities>
class archiveT : public iarchive, public Capabilities... {
 public:
  reader* query_reader() override { return listed<reader>(); }
  writer* query_writer() override { return listed_or_added<writer>(); }
  sequence* query_sequence() override { return listed<sequence>(); }
  forward* query_forward() override { return listed<forward>(); }
  random* query_random() override { return listed<random>(); }
  ideletor* query_ideletor() override { return listed_or_added<ideletor>(); }

 private:
  template <class Capability>
  Capability* listed() {
    if constexpr (std::is_base_of_v<Capability, archiveT>) {
      return this;
    } else {
      return nullptr;
    }
  }

  template <class Capability>
  Capability* listed_or_added() {
    return dynamic_cast<Capability*>(this);
  }
};

/// Ends an archive through its ideletor.
struct destroy_archive {
  void operator()(iarchive* archive) const noexcept { archive->query_ideletor()->destroy(); }
};

/// Owns an archive. A refused open answers a null one.
using archive_ptr = std::unique_ptr<iarchive, destroy_archive>;

/// A new `Archive`, owned by the result.
template <class Archive, class... Args>
archive_ptr make_archive(Args&&... args) {
  return archive_ptr(new default_deletorT<Archive>(std::forward<Args>(args)...));
}

}  // namespace rux::archive
