#pragma once
// The translation keys the game's code passes to its lookups as literals, each with the place of its
// first use ("economy/shop.cpp:44"). The list is written by the build from the sources
// (tools/keyscan), so it never falls behind the code.
#include <vector>

struct CodeKey {
    const char* key;
    const char* where;
};

const std::vector<CodeKey>& CodeKeys();
