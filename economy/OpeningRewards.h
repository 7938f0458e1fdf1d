#pragma once
// What the advert manager asks of the box opening, which lives in boxes/ above the economy:
//   RewardedBox     a box that opens once its rewarded video was watched (each Box is one; it hands
//                   itself to AdsManager::GetParametr)
//   OpeningRewards  the running opening: whether one runs (an interstitial waits for its end), and its
//                   coin and gem presenters, which show and credit what a video offer pays. The opening
//                   registers as AdsManager::opening when it wakes and leaves when it goes.
class RewardedBox {
public:
    virtual void VexaBoxGenerator() = 0;

protected:
    ~RewardedBox() = default;
};

class OpeningRewards {
public:
    virtual bool OpeningRuns() const = 0;
    // Shows and credits `amount` coins (or gems) with the opening's presenter; false when it has none,
    // and then nothing is credited.
    virtual bool PresentCoins(int amount) = 0;
    virtual bool PresentGems(int amount) = 0;

protected:
    ~OpeningRewards() = default;
};
