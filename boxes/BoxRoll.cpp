/*
 * Maps drop kinds to names and back through the kind table, and expands a roll's counts into
 * names.
 */
#include "boxes/BoxRoll.h"

#include <algorithm>

const char* BoxRoll::DropName(Drop drop) {
    return DropKinds::Name(drop);
}

BoxRoll::Drop BoxRoll::DropFromName(std::string_view name) {
    return DropKinds::FromName(name);
}

std::vector<std::string> BoxRoll::PaidList(const Counts& c) {
    std::vector<std::string> list;
    // Clamped because a negative sum cast to size_t would be huge and make reserve throw.
    list.reserve(static_cast<size_t>(std::max(0, c.itemsCount())) +
                 static_cast<size_t>(std::max(0, c.bonusCount())));
    ForEachPaidDrop(c, [&list](Drop drop) { list.emplace_back(DropName(drop)); });
    return list;
}
