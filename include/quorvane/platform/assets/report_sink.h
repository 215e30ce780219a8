#pragma once

#include <cstdint>

#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// Implemented by a host that wants to know why an operation answered false, zero or null.
///
/// A report arrives during the operation that it concerns, as one English sentence. The two reserved
/// arguments are always 0. An exception thrown by the sink ends that operation, and reaches its caller
/// unless the operation is one that never throws.
class CALYXON_API ReportSink {
 public:
  virtual ~ReportSink() = default;

  /// Receives a warning. The sink owns `message`.
  virtual void Warning(core::string::WideString message, std::uintptr_t reserved1,
                       std::uintptr_t reserved2) = 0;

  /// Receives an error. The sink owns `message`.
  virtual void Error(core::string::WideString message, std::uintptr_t reserved1,
                     std::uintptr_t reserved2) = 0;
};

/// Makes `sink` the receiver of all reports of the process, and answers the one it replaces. With null, as at
/// the start, reports are discarded. The host keeps ownership, and removes the sink before destroying it.
CALYXON_API ReportSink* SetReportSink(ReportSink* sink);

}  // namespace quorvane::platform::assets
