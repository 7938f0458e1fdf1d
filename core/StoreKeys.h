#pragma once
// The store keys the game writes, and which of them a reset forgets: every key is in one of the two
// lists below (the reset test plays a run and checks each key it finds against them). The components
// name their keys from here (SaveGame::kKey is kSave, OpeningHistory::kKey is kOpeningHistory, ...).
// A value set aside because it could not be read ("<key>.unreadable", "Save.original") is in neither:
// it is kept so that nothing of the player's is thrown away, a reset included.
#include <array>

namespace storekeys {

// Progress: what a reset forgets.
// The save record (core/SaveGame.h).
inline constexpr const char* kSave = "Save";
// The skirmers won since the collection was last opened: their catalogue indices, comma-separated
// (characters/UnseenSkirmers.h).
inline constexpr const char* kUnseenSkirmers = "Collection.unseen";
// The last openings that reached their summary (boxes/OpeningHistory.h).
inline constexpr const char* kOpeningHistory = "OpeningHistory";
// An opening that has not reached its close; empty when none is (boxes/BoxOpeningRecord.h).
inline constexpr const char* kOpeningInProgress = "OpeningInProgress";

// Settings: not progress, so a reset keeps them.
// The language the game speaks, its place in the selector, and the region it stands for
// (core/GameMultiLang.h).
inline constexpr const char* kLanguage = "_language";
inline constexpr const char* kLanguageIndex = "_language_index";
inline constexpr const char* kLanguageRegion = "langReference";
// The player's comfort switches (shell/MotionSettings.h): "1" on, "0" or nothing off.
inline constexpr const char* kReduceMotion = "Settings.reduceMotion";
inline constexpr const char* kAlwaysSkip = "Settings.alwaysSkip";
// Whether the shop asks before a trade (economy/TradeConfirm.h): 1 asks (the default), 0 does not.
inline constexpr const char* kConfirmTrades = "ConfirmTrades";

// What the reset-progress button deletes before the game loads afresh (GameManager::ResetGame).
inline constexpr std::array kClearedByReset{kSave, kUnseenSkirmers, kOpeningHistory, kOpeningInProgress};
// What it leaves as it is.
inline constexpr std::array kKeptByReset{kLanguage,     kLanguageIndex, kLanguageRegion,
                                         kReduceMotion, kAlwaysSkip,    kConfirmTrades};

}  // namespace storekeys
