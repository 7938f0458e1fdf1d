#pragma once
// A share of the progress that a subsystem above core keeps in its own live objects (the skirmers'
// records, the settings toggles, the bonus buttons' claims, the sound switches). The save controller
// knows each only through this: it asks the holder to fill the record before a write and to take the
// record's values after a load. The holder implements it and registers with the controller (see
// SaveGame.h: the collection and the sound manager register themselves when they wake; the settings
// panel and the exchange are wired as SaveGame::settings and SaveGame::shop).
//
// Entry i of a list in the record belongs to item i of what it mirrors. A record list shorter than the
// holder's grows to its length (the new entries from the holder's first-run or live values); longer
// ones keep their extra entries unchanged.
#include "core/save.h"

class SavedProgress {
public:
    // The record was read: the live values take the record's.
    virtual void FromRecord(save& record) = 0;
    // A write is coming: the record takes the live values.
    virtual void ToRecord(save& record) const = 0;
    // No record is stored (a first run, or one kept aside unreadable): the live values take their
    // first-run values. Most holders keep what the scene authored.
    virtual void FirstRun() {}

protected:
    ~SavedProgress() = default;
};
