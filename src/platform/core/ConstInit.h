#pragma once
// Marks a hot static as constant-initialised where the standard library allows it. The browser
// toolchain's library has no constexpr std::vector yet; there such a static is zero-filled before any
// code runs and its constructor only sets that same empty state again, before main, when nothing has
// used it yet. Only the compile-time check is lost there.
#include <vector>

#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
#define SIEGELINE_CONSTINIT constinit
#else
#define SIEGELINE_CONSTINIT
#endif
