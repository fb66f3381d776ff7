#pragma once
// The game keeps a few values static by design (the Instance pointers, the chosen world and level,
// the difficulty, the string table). Each owner registers how to reset them, so tests and a full
// restart can put everything back with one call.
#include <functional>

namespace platform {

class StaticState {
public:
    // Use from a namespace-scope object in the owner's .cpp:
    //   const platform::StaticState::Registration reset([] { Main_Gameplay::Instance = nullptr; });
    struct Registration {
        explicit Registration(std::function<void()> reset) { Add(std::move(reset)); }
    };
    static void Add(std::function<void()> reset);
    static void ResetAll();
};

} // namespace platform
