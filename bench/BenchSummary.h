#pragma once
// Bench files register printers here; they run once, after every Google Benchmark entry, so
// a short verdict (one line per case) ends the output where it is easy to find and compare.
#include <functional>

void AddBenchSummary(std::function<void()> printer);
// Runs the printers in the order they were added.
void RunBenchSummaries();
