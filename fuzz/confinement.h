#pragma once

#include <string>

namespace fuzz {

/// While it lives, the process aborts on any attempt to create, change or remove something outside `folder`.
/// Files out there cannot be opened for reading either, so a run does not depend on the machine.
class Confinement {
 public:
  explicit Confinement(const std::string& folder);
  Confinement(const Confinement&) = delete;
  Confinement& operator=(const Confinement&) = delete;
  ~Confinement();
};

}  // namespace fuzz
