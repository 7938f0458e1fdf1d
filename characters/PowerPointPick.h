#pragma once
// Where a pick in the power-point chooser goes. The chooser belongs to the box opening, in boxes/ above
// the characters; the opening implements this and registers as SkirmerSlot::powerPointPick when it
// wakes, and leaves when it goes. A chooser tile's SkirmerSlot::GetPW hands it the picked skirmer.
struct Skirmer;

class PowerPointPick {
public:
    // Shows and credits `points` to `receiver` with the opening's power-point presenter, then clears
    // and closes the chooser. False when the opening has no presenter: nothing is credited.
    virtual bool PickedFor(int points, Skirmer& receiver) = 0;

protected:
    ~PowerPointPick() = default;
};
