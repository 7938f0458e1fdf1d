/*
 * Maps drop kinds to their stored names and back, and builds a paid roll's list. The reverse
 * lookup compares against DropName, so each spelling exists once.
 */
#include "boxes/BoxRoll.h"

const char* BoxRoll::DropName(Drop drop) {
    switch (drop) {
        case Drop::Box:
            return "Box";
        case Drop::Coin:
            return "Coin";
        case Drop::PowerPoints:
            return "PowerPoints";
        case Drop::NewSkirmer:
            return "NewSkirmer";
        case Drop::Gem:
            return "Gem";
        case Drop::Unknown:
            break;
    }
    return "";
}

BoxRoll::Drop BoxRoll::DropFromName(std::string_view name) {
    for (Drop d : {Drop::Box, Drop::Coin, Drop::PowerPoints, Drop::NewSkirmer, Drop::Gem})
        if (name == DropName(d)) return d;
    return Drop::Unknown;
}

std::vector<std::string> BoxRoll::PaidList(const Counts& c) {
    std::vector<std::string> list;
    // A negative gem count would wrap to a huge size. With two coins and one gem, this reserves 3
    // + 1 entries, "Box" included.
    list.reserve(static_cast<size_t>(c.itemsCount()) + static_cast<size_t>(c.gem > 0 ? c.gem : 0));
    ForEachPaidDrop(c, [&list](Drop drop) { list.emplace_back(DropName(drop)); });
    return list;
}
