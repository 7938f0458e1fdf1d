#pragma once
// The entries of the navigator's panel list (ViewManager::panels), by name. The numbers are the
// positions in that list and never change: the panel table, the scene builder and the save record all
// address the same panels by them.
//
//   auto* shop = vm->panels[Index(PanelEntry::Shop)];
#include <cstddef>

enum class PanelEntry : int {
    Login = 0,
    MainMenu = 1,
    Shop = 2,
    Inventory = 3,
    SkirmerInfo = 4,
    BoxOpen = 5,
    AdsPanel = 6,
    SettingsPanel = 7,
    Reserved = 8,
    TopBar = 9,
    Bonuses = 10,
    // Not an entry: one past the last, so the count below follows the list. A new entry goes above it.
    Count,
};

// How many entries the panel list holds.
inline constexpr std::size_t kPanelEntryCount = static_cast<std::size_t>(PanelEntry::Count);

// The entry's position in the panel list.
constexpr std::size_t Index(PanelEntry entry) {
    return static_cast<std::size_t>(entry);
}
