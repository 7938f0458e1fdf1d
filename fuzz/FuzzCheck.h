#pragma once
// What a fuzz target may assert beyond "no crash": a property every input must keep. A broken one
// prints what broke and aborts, so libFuzzer keeps the input as a crash and the replay test fails.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)
