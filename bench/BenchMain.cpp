// The bench executable's entry: the usual Google Benchmark run, then the registered summaries.
#include <benchmark/benchmark.h>

#include "BenchSummary.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    RunBenchSummaries();
    benchmark::Shutdown();
    return 0;
}
