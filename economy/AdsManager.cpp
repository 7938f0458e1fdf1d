#include "economy/AdsManager.h"

// The advert flows are not wired yet: no routine is registered, so a request for a rewarded video finds
// no "IEShowRewardedVideoTimer" and the caller tells the player that adverts are not available.
AdsManager* AdsManager::SAdsManager = nullptr;

AdsManager::AdsManager() = default;

void AdsManager::GetParametr(const std::string& rewardedName, int value, Box* rewardBox) {
    RewardedName = rewardedName;
    Value = value;
    box = rewardBox;
}

void AdsManager::CheckConnection() {}

void AdsManager::Start() { SAdsManager = this; }

void AdsManager::OnDestroy() {
    if (SAdsManager == this) SAdsManager = nullptr;
}
