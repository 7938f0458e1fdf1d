#pragma once
// Progress changed (a price paid, a drop credited): the save record is written at the end of the frame.
#include "core/SaveGame.h"

inline void ProgressChanged() {
    SaveGame::MarkDirty();
}
