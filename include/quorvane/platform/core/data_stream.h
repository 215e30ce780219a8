#pragma once

#include <cstdint>

#include "quorvane/platform/core/export.h"

namespace quorvane::platform::core::io {

/// What the offset of a seek counts from.
enum SeekOrigin : int { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

/// Whatever a host ties to a reader of its own. The library never makes or uses one.
class IDataAttachment;

/// A source of bytes. A host implements it to hand data in, and receives one to read an embedded file.
class CALYXON_API IDataReader {
 public:
  virtual ~IDataReader() = default;

  /// Whether the stream can be used.
  virtual bool isReadOpen() const = 0;

  /// Ends the use of the stream, and answers whether that worked.
  virtual bool closeRead() = 0;

  /// Whether bytes remain before the end.
  virtual bool canRead() const = 0;

  /// Reads at most `count` bytes into `buffer` and answers how many. Fewer than asked for is no failure;
  /// 0 means that no more will come.
  virtual std::uint64_t read(void* buffer, std::uint64_t count) = 0;

  /// Reads until `buffer` is full or the stream runs dry, and answers whether all `count` bytes came.
  virtual bool readExactly(void* buffer, std::uint64_t count);

  /// Unties or ties an attachment, and answers whether that worked. Unless overridden, both answer false.
  virtual bool detachFromRead(IDataAttachment* /*attachment*/) { return false; }
  virtual bool reattachToRead(IDataAttachment* /*attachment*/) { return false; }

  /// Moves the read position to `offset` bytes from the SeekOrigin `origin`, and answers the new position.
  virtual std::uint64_t seekRead(std::int64_t offset, int origin) = 0;

  /// The same as seekRead().
  virtual std::uint64_t seek(std::int64_t offset, int origin) { return seekRead(offset, origin); }
};

/// A sink of bytes. A host implements it to receive data.
class CALYXON_API IDataWriter {
 public:
  virtual ~IDataWriter() = default;

  /// Whether the stream can be used.
  virtual bool isWriteOpen() const = 0;

  /// Ends the use of the stream, and answers whether that worked.
  virtual bool closeWrite() = 0;

  /// Whether the stream accepts bytes.
  virtual bool canWrite() const = 0;

  /// Writes at most `count` bytes of `buffer` and answers how many. Fewer than offered is no failure; 0 is.
  virtual std::uint64_t write(const void* buffer, std::uint64_t count) = 0;

  /// Writes until all `count` bytes are taken or the stream takes none, and answers whether all were taken.
  virtual bool writeExactly(const void* buffer, std::uint64_t count);

  /// Moves the write position to `offset` bytes from the SeekOrigin `origin`, and answers the new position,
  /// which may lie beyond the end.
  virtual std::uint64_t seekWrite(std::int64_t offset, int origin) = 0;

  /// The same as seekWrite().
  virtual std::uint64_t seek(std::int64_t offset, int origin) { return seekWrite(offset, origin); }
};

class CALYXON_API IDataReadStream : public IDataReader {};

class CALYXON_API IDataWriteStream : public IDataWriter {};

/// A stream that reads and writes at one shared position: seekRead() and seekWrite() both move it.
/// Do not override seek() here: one override would replace the reader's and the writer's alike.
class CALYXON_API IDataStream : public IDataReadStream, public IDataWriteStream {
 public:
  /// Whether the stream can be used.
  virtual bool isOpen() const = 0;

  /// Ends the use of the stream, and answers whether that worked.
  virtual bool close() = 0;

  /// Makes the stream end at its position, and answers whether that worked.
  virtual bool truncate() = 0;
};

}  // namespace quorvane::platform::core::io
