#pragma once

#include "helpers/manager_fixture.h"

namespace fuzz {

/// The manager and the folders of one run, as a test has them.
class Host final : public test::ManagerTest {
 public:
  using ManagerTest::Create;
  using ManagerTest::folder_;
  using ManagerTest::manager;
  using ManagerTest::NewInstance;
  using ManagerTest::Path;
  using ManagerTest::RestartManager;
  using ManagerTest::Save;

 private:
  void TestBody() override {}
};

}  // namespace fuzz
