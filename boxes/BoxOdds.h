#pragma once
// The exact odds of one opening of a box, from its definition and the player's collection at that
// moment: for each kind of drop the chance per attempt, the attempts that can add, the expected number
// of entries and of the amount, and the chance of at least one. The box's odds card shows these
// numbers, and the tests hold them against a brute-force enumeration of the roll and reveal code.
//
//   BoxOdds odds = BoxOdds::Compute(definition, eligibleSkirmers, lockedSkirmers);
//   odds.newSkirmer.atLeastOne  // chance of winning at least one new skirmer
//
// Paid boxes: an attempt of chance c adds with probability (c + 1) / 101 (0 below 0, 1 from 100 up).
// Power points can be added only by the first `eligible` attempts (skirmers below level 9, each one
// receives at most once an opening) and new skirmers only by the first `locked` attempts.
// A VexaBox has one pick, uniform among coins, gems, power points and a new skirmer; a pick with no
// skirmer to receive it shows coins drawn from the coin range instead.
#include <array>

#include "boxes/BoxScriptableObjects.h"
#include "boxes/DropKinds.h"

class BoxOdds {
public:
    struct Kind {
        double perAttempt = 0;  // chance that one attempt adds an entry (a VexaBox: that the pick shows it)
        int attempts = 0;       // attempts an opening makes (a VexaBox: 1)
        int counted = 0;        // attempts that can add (power points and new skirmers are capped)
        double expected = 0;    // expected entries per opening
        double atLeastOne = 0;  // chance of at least one entry
        std::array<int, 2> range{0, 0};  // amount of one entry, both inclusive (coins, gems, power points)
        double expectedAmount = 0;       // expected total amount per opening
    };

    bool vexaBox = false;
    int eligible = 0;  // skirmers that may receive power points
    int locked = 0;    // skirmers still to win
    Kind coin, gem, powerPoints, newSkirmer;

    // The chance that one attempt of chance c succeeds.
    static double AttemptChance(int c);
    static BoxOdds Compute(const BoxScriptableObjects& def, int eligible, int locked);
    // The figures of a reward; null for the box itself and Unknown.
    Kind* of(DropKind kind);
    const Kind* of(DropKind kind) const;
};
