#pragma once
// The debug panel, for runs started with --debug (vx::Svc().debug): a small button in the corner opens
// it; it unlocks every skirmer at level 9 ("KnopkaChit"), gives 1,000 coins, gives the starting
// skirmer 50 power points, and holds the box drops' test buttons in "drop_buttons". Without --debug
// the corner button stays hidden, so the panel can never be opened.
#include "platform/ui/Button.h"
#include "screens/Refs.h"

namespace screens {

struct DebugView {
    vx::GameObject* panel = nullptr;    // "debug_panel" (the dimmed holder of the window)
    vx::Button* open = nullptr;         // "btn_debug"
    vx::Button* unlockAll = nullptr;    // "KnopkaChit"
    vx::Button* coins = nullptr;        // "debug_coins"
    vx::Button* powerPoints = nullptr;  // "debug_power_points"
    vx::GameObject* drops = nullptr;    // "drop_buttons": a column; add buttons 720 x 110 to it
};

DebugView BuildDebug(const Refs& r);

}  // namespace screens
