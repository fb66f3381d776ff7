#pragma once
// Counts every heap allocation of the benchmark program, so a bench can show that a steady frame
// allocates nothing.
#include <cstdint>

uint64_t AllocationCount();
