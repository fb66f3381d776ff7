#pragma once
// Bench files register printers here; they run once, after every Google Benchmark entry, so
// a short verdict (one line per case) ends the output where it is easy to find and compare.
#include <functional>
#include <string>

// `topic` names the printer for SIEGELINE_BENCH_SUMMARY (battle, stress, engine, render, triggers).
void AddBenchSummary(std::string topic, std::function<void()> printer);
// Runs the printers in the order they were added; with a non-empty `only`, just those whose topic
// is in that comma-separated list.
void RunBenchSummaries(const std::string& only = {});
