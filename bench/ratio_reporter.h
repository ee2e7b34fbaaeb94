#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Bench {

// Prints as usual and keeps every repetition's real and CPU time of each benchmark; a ratio
// compares the medians, which a burst of other load on a shared machine moves least.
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
            cpuRepetitions[name].push_back(run.GetAdjustedCPUTime());
        }
        KeepMedians(repetitions, times);
        KeepMedians(cpuRepetitions, cpuTimes);
    }
    std::map<std::string, std::vector<double>> repetitions;
    std::map<std::string, std::vector<double>> cpuRepetitions;
    std::map<std::string, double> times;     // the median real time of each
    std::map<std::string, double> cpuTimes;  // the median CPU time of each

  private:
    static void KeepMedians(const std::map<std::string, std::vector<double>>& from,
                            std::map<std::string, double>& to) {
        for (const auto& [name, list] : from) {
            std::vector<double> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            to[name] = sorted[sorted.size() / 2];
        }
    }
};

// The ratio of the medians of `a` over `b` in `times`; 0 when either did not run.
inline double MedianRatio(const std::map<std::string, double>& times, const std::string& a,
                          const std::string& b) {
    auto x = times.find(a);
    auto y = times.find(b);
    return x == times.end() || y == times.end() || y->second <= 0 ? 0 : x->second / y->second;
}

// `callsPerRun`: the calls one benchmark iteration makes, for the time per call.
inline void PrintRatio(const RatioReporter& reporter, const char* what, const std::string& binding,
                       const std::string& bare, int callsPerRun, double target) {
    auto a = reporter.times.find(binding);
    auto b = reporter.times.find(bare);
    if (a == reporter.times.end() || b == reporter.times.end()) {
        return;
    }
    double ratio = a->second / b->second;
    std::printf(
        "%s per call: binding %.1f ns, bare %.1f ns, ratio %.2f (target <= %.2f) %s; CPU time "
        "ratio %.2f\n",
        what, a->second / callsPerRun, b->second / callsPerRun, ratio, target,
        ratio <= target ? "met" : "MISSED", MedianRatio(reporter.cpuTimes, binding, bare));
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
