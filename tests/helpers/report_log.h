#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/platform/assets/report_sink.h"

namespace test {

/// Is the process's report sink for as long as it lives:
///   ReportLog log;
///   EXPECT_FALSE(value->Set(-1));
///   EXPECT_THAT(log.TakeErrors(), ElementsAre("..."));
class ReportLog final : public quorvane::platform::assets::ReportSink {
 public:
  using Messages = std::vector<std::string>;

  ReportLog() : previous_(quorvane::platform::assets::SetReportSink(this)) {}
  ReportLog(const ReportLog&) = delete;
  ReportLog& operator=(const ReportLog&) = delete;
  ~ReportLog() override { quorvane::platform::assets::SetReportSink(previous_); }

  /// In UTF-8, oldest first.
  const Messages& warnings() const { return warnings_; }
  const Messages& errors() const { return errors_; }

  /// Answers the messages and forgets them.
  Messages TakeWarnings() { return std::exchange(warnings_, {}); }
  Messages TakeErrors() { return std::exchange(errors_, {}); }

 private:
  using WideString = quorvane::platform::core::string::WideString;

  void Warning(WideString message, std::uintptr_t, std::uintptr_t) override {
    warnings_.push_back(message.toUTF8());
  }
  void Error(WideString message, std::uintptr_t, std::uintptr_t) override {
    errors_.push_back(message.toUTF8());
  }

  ReportSink* previous_;
  Messages warnings_;
  Messages errors_;
};

}  // namespace test
