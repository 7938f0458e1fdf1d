#pragma once
// The store keys the game writes besides the save record, and which of them a reset forgets.
#include <array>

namespace storekeys {

// The save record (SaveGame::kKey).
inline constexpr const char* kSave = "Save";
// The skirmers won since the collection was last opened: their catalogue indices, comma-separated
// (characters/UnseenSkirmers.h).
inline constexpr const char* kUnseenSkirmers = "Collection.unseen";
// The player's comfort switches (shell/MotionSettings.h): "1" on, "0" or nothing off. They are not
// progress, so a reset keeps them.
inline constexpr const char* kReduceMotion = "Settings.reduceMotion";
inline constexpr const char* kAlwaysSkip = "Settings.alwaysSkip";

// What the reset-progress button deletes before the game loads afresh.
inline constexpr std::array<const char*, 2> kClearedByReset{kSave, kUnseenSkirmers};

}  // namespace storekeys
