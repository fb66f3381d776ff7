/*
 * Parses the arguments, then either answers at once (usage, help or version) or hands over to
 * RunGame, whose return value becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "siegeline: %s\n%s", parsed.error.c_str(), UsageText());
        return 2;
    }
    const CommandLine& options = *parsed.options;
    // Help is checked first, so it wins when both are given.
    if (options.help) {
        std::printf("Siegeline, a tower-defence game.\n%s", UsageText());
        return 0;
    }
    if (options.version) {
        std::printf("siegeline %s\n", SIEGELINE_VERSION);
        return 0;
    }
    return RunGame(options, argc > 0 ? argv[0] : nullptr);
}
