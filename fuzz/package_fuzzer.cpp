// Any bytes as the stream of a deserializer.

#include "harness.h"
#include "host_work.h"

namespace fuzz {

void Run(Host& host, const std::string& input) { Deserialize(host, input); }

void Mutate(std::string& input, Random& random) {
  if (OneIn(2, random)) return MutateBytes(input);
  MutateParts(input, random);
}

}  // namespace fuzz
