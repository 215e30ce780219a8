#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "host.h"
#include "mutations.h"

// Each target defines Run and Mutate. Besides what the sanitizers report, these are findings: a failed
// expectation, an exception that leaves Run, a write outside the process's scratch folder, and a manager that
// does not shut down cleanly.
namespace fuzz {

/// Works with `input` as a host would. Every run has a new manager, without schemas, and an empty folder.
void Run(Host& host, const std::string& input);

void Mutate(std::string& input, Random& random);

/// For work that bad input may break off with an exception. Answers whether it came to its end.
bool Attempt(const auto& work) {
  try {
    work();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace fuzz
