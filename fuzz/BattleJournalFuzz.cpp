// Any bytes as a battle journal left in the save folder: reading must never crash, and whatever it
// accepts must describe a battle start that writes and reads back the same. Random bytes seldom
// get past the start's checksum, so an input starting with '!' is taken as the frames part after
// a correct start: that is how the frame lines get fuzzed too.
#include "app/BattleJournal.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == '!') {
        JournalStart start;
        start.store = {{"GemUser", 10}};
        bytes = BattleJournal::HeaderText(start) + bytes.substr(1);
    }
    std::string problem;
    std::optional<BattleJournal> j = BattleJournal::Parse(bytes, problem);
    if (!j) {
        if (problem.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    if (j->validBytes > bytes.size()) std::abort();
    std::optional<BattleJournal> again = BattleJournal::Parse(BattleJournal::HeaderText(j->start), problem);
    if (!again || again->start.world != j->start.world || again->start.level != j->start.level ||
        again->start.difficulty != j->start.difficulty || again->start.store != j->start.store ||
        again->start.random.s0 != j->start.random.s0 || again->start.random.s1 != j->start.random.s1)
        std::abort();
    // Cut where the reader says the good part ends, the journal reads the same.
    std::optional<BattleJournal> cut = BattleJournal::Parse(bytes.substr(0, j->validBytes), problem);
    if (!cut || cut->entries.size() != j->entries.size()) std::abort();
    bool held = false;
    for (const JournalEntry& e : j->entries) {
        platform::RawInput in;
        BattleJournal::ApplyFlags(e, held, in);
    }
    return 0;
}
