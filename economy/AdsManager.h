#pragma once
// The advert manager: initialises the advert service on its first frame, keeps the pending rewarded
// reward (name, value, box), checks the connection, shows rewarded videos and interstitials through its
// named routines, and pays the reward when a rewarded video was watched to the end.
// Reward names: "VexaBox" (opens the remembered box), "CoinADS" and "GemADS" (the shop's video offers).
#include <string>

#include "platform/scene/Component.h"

class Box;

class AdsManager : public vx::Component {
public:
    // The one advert manager: set on its first frame, cleared when it goes.
    static AdsManager* SAdsManager;

    // The last reported result of a connection check.
    bool InternetWork = false;
    // The pending reward of the next finished rewarded video (a new request overwrites it).
    std::string RewardedName;
    int Value = 0;
    Box* box = nullptr;

    void GetParametr(const std::string& rewardedName, int value, Box* rewardBox);
    // Starts an asynchronous reachability check; its result lands in InternetWork.
    void CheckConnection();

    AdsManager();

protected:
    void Start() override;
    void OnDestroy() override;
};
