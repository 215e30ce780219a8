// Times what hosts do with a large library, through the public interface alone.
//
// Beside the time, each row has:
//   x_floor   the time over that of Floor: what zlib alone needs to deflate and inflate the library's bytes
//   peak_MiB  the peak memory of a process that does the task once and nothing else
//   cold_ms   the time in that process, which includes the first touch of all its memory
// That process is this program, started as `library_benchmark run TASK N FILE`.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "helpers/files.h"
#include "helpers/process.h"
#include "workload.h"

namespace bench {
namespace {

// The name serves both as the benchmark's name and as the TASK argument of the child process, so
// it has to be unique. All repetitions run on one Workload, so a later round finds the library
// that an earlier one left open.
struct Task {
  std::string_view name;
  void (Workload::*run)();
  int repetitions = 1;
};

constexpr Task kTasks[] = {
    {"CreateAndSave", &Workload::CreateAndSave},
    {"OpenAndList", &Workload::OpenAndList},
    {"OpenAndReadOne", &Workload::OpenAndReadOne},
    {"OpenAndReadAll", &Workload::OpenAndReadAll},
    {"EditOneAndSave", &Workload::EditOneAndSave},
    {"EditAllAndSave", &Workload::EditAllAndSave},
    {"EditAndSave3Times", &Workload::EditOneAndSave, 3},
    {"EditAndSave100Times", &Workload::EditOneAndSave, 100},
};
// Picked by position, so CreateAndSave has to stay first. Sample makes its library with this task,
// and MeasureTask tells by it which task must not find a file in place.
constexpr const Task& kCreation = kTasks[0];

constexpr std::int64_t kSmallLibrary = 1'000;
constexpr std::int64_t kLargeLibrary = 10'000;
constexpr int kRuns = 7;

struct Cost {
  double seconds = 0;
  double peak_mebibytes = 0;
};

double SecondsOf(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The kernel gives this high-water mark of resident memory in kB, so 524288 comes out as 512. stod
// skips the blanks before the number and stops at the unit. The mark covers the whole life of the
// process, so it describes one task only where nothing else has run.
double PeakMebibytes() {
  constexpr std::string_view kPeakInKibibytes = "VmHWM:";
  const std::string status = test::ReadFile("/proc/self/status");
  return std::stod(status.substr(status.find(kPeakInKibibytes) + kPeakInKibibytes.size())) / 1024;
}

// Writing the schema files and starting the manager happen before the clock starts, and closing
// the library happens after it stops. The peak is read while the library is still open.
Cost RunHere(const Task& task, std::int64_t preset_count, const std::string& path) {
  Workload workload(path, preset_count);
  const double seconds = SecondsOf([&] {
    for (int done = 0; done < task.repetitions; ++done) (workload.*task.run)();
  });
  return {seconds, PeakMebibytes()};
}

// The child's side of RunInNewProcess. It prints the seconds, a blank and the peak, and the parent
// reads them in that order. An unknown name ends in exit code 2, which the parent turns into an
// exception.
int PrintCost(std::string_view name, std::int64_t preset_count, const std::string& path) {
  const Task* task = std::ranges::find(kTasks, name, &Task::name);
  if (task == std::end(kTasks)) return 2;
  const Cost cost = RunHere(*task, preset_count, path);
  std::cout << cost.seconds << ' ' << cost.peak_mebibytes << '\n';
  return 0;
}

Cost RunInNewProcess(const Task& task, std::int64_t preset_count, const std::string& path) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  const auto result =
      test::RunTool({self, "run", std::string(task.name), std::to_string(preset_count), path});
  if (result.exit_code != 0) throw std::runtime_error(std::string(task.name) + " failed");
  Cost cost;
  std::istringstream(result.output) >> cost.seconds >> cost.peak_mebibytes;
  return cost;
}

/// A saved library of one size, and its floor once that has been timed.
struct Sample {
  // The members are initialized before this body runs, so the folder and the path exist when the
  // child saves there. Using a child keeps the memory of that work out of this process.
  explicit Sample(std::int64_t preset_count) { RunInNewProcess(kCreation, preset_count, path); }

  test::TempFolder folder;
  std::string path = folder / "library.zip";
  double floor_seconds = 0;
};

// Makes the sample on the first request for a size and hands out the same one afterwards.
// References into a std::map survive later insertions, so the floor that MeasureFloor stores is
// there when MeasureTask asks for that size.
Sample& SampleOf(std::int64_t preset_count) {
  static std::map<std::int64_t, Sample> samples;
  return samples.try_emplace(preset_count, preset_count).first->second;
}

void MeasureFloor(benchmark::State& state) {
  Sample& sample = SampleOf(state.range());
  const std::string unpacked = test::RunTool({"unzip", "-p", sample.path}).output;
  std::vector<Bytef> bytes(unpacked.begin(), unpacked.end());
  // Room for the worst case, since data that does not compress grows a little.
  std::vector<Bytef> packed(compressBound(bytes.size()));

  double total = 0;
  for (auto _ : state) {
    const double seconds = SecondsOf([&] {
      // zlib takes each size as the room in the target and overwrites it with the bytes written,
      // so both are set anew in every round. Inflating into the source buffer restores what was
      // there.
      uLongf packed_size = packed.size();
      uLongf size = bytes.size();
      compress2(packed.data(), &packed_size, bytes.data(), size, Z_BEST_SPEED);
      uncompress(bytes.data(), &size, packed.data(), packed_size);
    });
    state.SetIterationTime(seconds);
    total += seconds;
  }
  sample.floor_seconds = total / static_cast<double>(state.iterations());
  state.counters["unpacked_MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
}

void MeasureTask(benchmark::State& state, const Task& task) {
  const Sample& sample = SampleOf(state.range());
  const auto on_fresh_file = [&](auto run) {
    const test::TempFolder folder;
    const std::string path = folder / "library.zip";
    // Every run works on its own copy, because the edits would otherwise change the sample for
    // those that follow. Copying lies outside the measured time.
    if (task.run != kCreation.run) std::filesystem::copy_file(sample.path, path);
    return run(task, state.range(), path);
  };

  double total = 0;
  for (auto _ : state) {
    const double seconds = on_fresh_file(RunHere).seconds;
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (sample.floor_seconds > 0) {
    // The library divides this counter by the number of iterations. Seven runs of 1.4 s in total
    // over a floor of 0.05 s give 28, shown as 4. If the floor was filtered out, it is still 0 and
    // the column is left out.
    state.counters["x_floor"] = {total / sample.floor_seconds, benchmark::Counter::kAvgIterations};
  }
  const Cost alone = on_fresh_file(RunInNewProcess);
  state.counters["peak_MiB"] = alone.peak_mebibytes;
  state.counters["cold_ms"] = alone.seconds * 1000;
}

void Configure(benchmark::internal::Benchmark* benchmark, bool is_long) {
  benchmark->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(is_long ? 1 : kRuns)
      ->Arg(kSmallLibrary);
  // A task with repetitions runs once and on the small library alone.
  if (!is_long) benchmark->Arg(kLargeLibrary);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  // Has to come before the benchmark library sees the arguments, as it would reject these.
  if (argc == 5 && argv[1] == std::string_view("run")) {
    return PrintCost(argv[2], std::stoll(argv[3]), argv[4]);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  // Registered ahead of the tasks, which need its result for x_floor.
  Configure(benchmark::RegisterBenchmark("Floor", MeasureFloor), /*is_long=*/false);
  for (const Task& task : kTasks) {
    Configure(benchmark::RegisterBenchmark(task.name.data(), MeasureTask, task), task.repetitions > 1);
  }
  benchmark::RunSpecifiedBenchmarks();
}
