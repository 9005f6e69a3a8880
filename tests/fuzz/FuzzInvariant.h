#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of a reader: reported and turned into a crash, which is
// what libFuzzer (and the seed driver) count as a finding.
#define TULVE_FUZZ_REQUIRE(condition)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);           \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
