#pragma once
// The history of openings over the screens ("history_panel"): what each box gave in all, then the last
// openings, newest first, in a scrolled view; "btn_close_history" (or the back key) closes it.
#include "screens/Refs.h"

class OpeningHistory;

namespace screens {

// The history itself (OpeningHistory) sits on the overlay, so it reads the stored list at start.
OpeningHistory* BuildHistory(const Refs& r);

}  // namespace screens
