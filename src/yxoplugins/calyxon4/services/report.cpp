#include "calyxon4/services/report.h"

#include <utility>

#include "calyxon4/services/string_conversions.h"
#include "quorvane/platform/assets/report_sink.h"

namespace quorvane::platform::assets {
namespace {

constinit ReportSink* installed_sink = nullptr;

}  // namespace

ReportSink* SetReportSink(ReportSink* sink) { return std::exchange(installed_sink, sink); }

CalyxonReportBase& CalyxonReportBase::operator<<(std::string_view text) {
  message_ << text.substr(0, text.find('\0'));
  return *this;
}

std::string_view CalyxonReportBase::message() const { return message_; }

void CalyxonWarn::Report() const {
  if (installed_sink) installed_sink->Warning(RuxToWideString(message()), 0, 0);
}

void CalyxonError::Report() const {
  if (installed_sink) installed_sink->Error(RuxToWideString(message()), 0, 0);
}

}  // namespace quorvane::platform::assets
