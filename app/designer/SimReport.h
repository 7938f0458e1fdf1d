#pragma once
// A simulation's figures written out for a designer: a readable table (text), one JSON object, or CSV
// for a spreadsheet. Percentiles are of the simulated samples; "exact" is the expectation computed
// from the box's definition and the starting collection (BoxOdds), the numbers of the odds card.
//
// The JSON of an Openings run is exactly
//   {"box": NAME, "openings": N,
//    "kinds": {"Coin": {"count": {"mean", "p50", "p90", "p99", "exact"}, "amount": {the same}},
//              "Gem": ..., "PowerPoints": ..., "NewSkirmer": ...}}
// with N the openings made. A new skirmer's amount is the number won, so its two measures agree.
//
// Budget and Until runs write
//   {"box": NAME, "question": "budget"|"until", "goal": "all"|"rarity=Epic"|"level=5" (until),
//    "budget": AMOUNT, "currency": "Coin"|"Gem" (budget), "runs": R, "reached": K (until),
//    "openings": {"mean", "p50", "p90", "p99", "min", "max"}, "collection": {...}, "highestLevel": {...},
//    "upgrades": {...}, "coinsLeft": {...}, "gemsLeft": {...}, "ownedAtLevel": {"1": mean, ... "9": mean}}
#include <string>
#include <vector>

#include "app/designer/Simulator.h"

class SimReport {
public:
    enum class Format { Text, Json, Csv };
    // "text", "json", "csv"; false for anything else.
    static bool FormatFromName(const std::string& name, Format& out);

    // What every report says about the run besides its figures.
    struct About {
        const BoxScriptableObjects* box = nullptr;
        const std::vector<SkirmersScriptableObjects>* skirmers = nullptr;
        SimStart start;
        std::string startedFrom = "the first-run state";
        uint64_t seed = 0;
        bool stopped = false;  // Ctrl-C: the figures cover what was done before it
    };

    // The question of a Budget or Until run, as asked.
    struct Question {
        bool until = false;
        std::string goal;  // "all", "rarity=Epic", "level=5"
        int budget = 0;
        bool upgrade = false;
    };

    static std::string Openings(Format format, const About& about, const Simulator::OpeningsResult& r);
    static std::string Runs(Format format, const About& about, const Question& q,
                            const Simulator::RunsResult& r);

    // "1,234,567".
    static std::string Grouped(long long value);
};
