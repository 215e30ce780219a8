/*
 * Installs a sink that records reports and checks that messages arrive whole and at their level,
 * and what happens when the sink is removed or throws.
 */
#include "calyxon4/services/report.h"

#include <stdexcept>

#include <gmock/gmock.h>

#include "helpers/report_log.h"

namespace quorvane::platform::assets {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Report, PiecesArriveAsOneMessageAtTheirLevel) {
  test::ReportLog log;
  ReportWarning("Node ", rux::string("gr\u00FCn"), ", code ", -3);
  ReportError("a", "b");
  EXPECT_THAT(log.warnings(), ElementsAre("Node gr\u00FCn, code -3"));
  EXPECT_THAT(log.errors(), ElementsAre("ab"));
}

TEST(Report, ARefusalReportsAndAnswersFalseOrNull) {
  test::ReportLog log;
  // The same kind of result turns into false here and into a null pointer below, so a function can
  // report and return in one statement.
  const bool done = Refuse("no");
  const int* made = RefuseWithWarning("rather not");
  EXPECT_FALSE(done);
  EXPECT_EQ(made, nullptr);
  EXPECT_THAT(log.errors(), ElementsAre("no"));
  EXPECT_THAT(log.warnings(), ElementsAre("rather not"));
}

TEST(Report, ARemovedSinkHearsNothing) {
  test::ReportLog log;
  // The returned sink shows that the log had installed itself when it was built.
  EXPECT_EQ(SetReportSink(nullptr), &log);
  ReportError("lost");
  ReportWarning("lost");
  EXPECT_THAT(log.errors(), IsEmpty());
  EXPECT_THAT(log.warnings(), IsEmpty());
}

TEST(Report, AnExceptionOfTheSinkReachesTheCaller) {
  struct StrictSink : ReportSink {
    void Warning(core::string::WideString, std::uintptr_t, std::uintptr_t) override {}
    void Error(core::string::WideString text, std::uintptr_t, std::uintptr_t) override {
      throw std::runtime_error(text.toUTF8());
    }
  } sink;
  ReportSink* const previous = SetReportSink(&sink);
  EXPECT_THROW(ReportError("no"), std::runtime_error);
  // The sink is a local object, so a later report would reach a dead one if it stayed installed.
  SetReportSink(previous);
}

}  // namespace
}  // namespace quorvane::platform::assets
