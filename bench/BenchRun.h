// What every benchmark program of ours does around its benchmarks: the
// fastest repetition as a statistic, and a run that, when the program is
// given no arguments of its own, repeats each benchmark five times with the
// runs interleaved at random, so that a slow spell of the machine falls on
// every size alike.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench {

// The fastest repetition is the one least disturbed by other work on the
// machine; noise only ever adds time.
inline double Fastest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Runs the registered benchmarks, reporting through reporter.
inline void RunInterleaved(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (argc == 1) {
    args.push_back(repetitions);
    args.push_back(interleave);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

}  // namespace bench
