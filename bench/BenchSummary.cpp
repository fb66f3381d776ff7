#include "BenchSummary.h"

#include <vector>

namespace {

// A function-local static, so bench files may register from their own static initialisers.
struct Printer {
    std::string topic;
    std::function<void()> print;
};

std::vector<Printer>& Printers() {
    static std::vector<Printer> printers;
    return printers;
}

} // namespace

void AddBenchSummary(std::string topic, std::function<void()> printer) {
    Printers().push_back({std::move(topic), std::move(printer)});
}

void RunBenchSummaries(const std::string& only) {
    const std::string list = "," + only + ",";
    for (const Printer& p : Printers())
        if (only.empty() || list.find("," + p.topic + ",") != std::string::npos) p.print();
}
