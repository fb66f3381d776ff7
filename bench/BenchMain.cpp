// The bench executable's entry: the usual Google Benchmark run, then the registered summaries.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchSummary.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Profiling one benchmark alone: SIEGELINE_BENCH_SUMMARY=0 skips the summaries, and a list of
    // topics (SIEGELINE_BENCH_SUMMARY=stress,triggers) runs only those.
    const char* summaries = std::getenv("SIEGELINE_BENCH_SUMMARY");
    const std::string only = summaries ? summaries : "";
    if (only != "0") RunBenchSummaries(only);
    benchmark::Shutdown();
    return 0;
}
