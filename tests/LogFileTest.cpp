// The log file: bounded, and the previous run's file kept beside the new one.
#include "platform/core/Log.h"

#include "StorageTestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Log;

// The 500 lines come to roughly 15,900 bytes against a limit of 2000, so most are dropped. The
// size check allows up to 2200 because the closing line may go past the limit.
TEST(LogFile, StopsAtItsLimitWithOneLastLineAndKeepsThePreviousRun) {
    storage_test::TestFolder folder;
    const std::string path = folder / "game.log";
    folder.Write("game.log", "[info] the run before\n");
    Log::SetStderr(false);
    Log::SetFileLimit(2000);
    Log::SetFile(path, true);
    for (int i = 0; i < 500; ++i) Log::Info("line " + std::to_string(i) + " of a chatty run");
    Log::SetFile("");
    // Limit and standard error belong to the whole process, so both are put back for later tests.
    Log::SetFileLimit(8u * 1024 * 1024);
    Log::SetStderr(true);

    EXPECT_EQ(folder.Read("game.log.1"), "[info] the run before\n");
    const std::string text = folder.Read("game.log");
    EXPECT_LT(text.size(), 2200u);
    EXPECT_EQ(text.rfind("[info] line 0 of a chatty run\n", 0), 0u);
    EXPECT_NE(text.find("the log file is full"), std::string::npos);
    EXPECT_TRUE(text.ends_with("goes to standard error only\n")) << "nothing after the last line";
}

} // namespace
