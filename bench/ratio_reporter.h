#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Bench {

// Prints as usual and keeps every repetition's time of each benchmark; a ratio compares the
// medians, which a burst of other load on a shared machine moves least.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            repetitions[name].push_back(run.GetAdjustedRealTime());
        }
        for (auto& [name, list] : repetitions) {
            std::vector<double> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            times[name] = sorted[sorted.size() / 2];
        }
    }
    std::map<std::string, std::vector<double>> repetitions;
    std::map<std::string, double> times;  // the median repetition of each
};

// `callsPerRun`: the calls one benchmark iteration makes, for the time per call.
inline void PrintRatio(const RatioReporter& reporter, const char* what, const std::string& binding,
                       const std::string& bare, int callsPerRun, double target) {
    auto a = reporter.times.find(binding);
    auto b = reporter.times.find(bare);
    if (a == reporter.times.end() || b == reporter.times.end()) {
        return;
    }
    double ratio = a->second / b->second;
    std::printf("%s per call: binding %.1f ns, bare %.1f ns, ratio %.2f (target <= %.2f) %s\n",
                what, a->second / callsPerRun, b->second / callsPerRun, ratio, target,
                ratio <= target ? "met" : "MISSED");
}

// Ten repetitions of each, interleaved at random, so that a burst of other load does not land
// on one side of a ratio. Flags given on the command line come later and win.
inline void InitializeInterleaved(int argc, char** argv) {
    static std::vector<char*> args;
    args = {argv[0], const_cast<char*>("--benchmark_repetitions=10"),
            const_cast<char*>("--benchmark_enable_random_interleaving=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

}  // namespace Bench
