#include "BenchSummary.h"

#include <vector>

namespace {

// A function-local static, so bench files may register from their own static initialisers.
std::vector<std::function<void()>>& Printers() {
    static std::vector<std::function<void()>> printers;
    return printers;
}

} // namespace

void AddBenchSummary(std::function<void()> printer) { Printers().push_back(std::move(printer)); }

void RunBenchSummaries() {
    for (const std::function<void()>& p : Printers()) p();
}
