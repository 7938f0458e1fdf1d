/*
 * Fills the info panel from one skirmer's record and carries out its upgrade. GetSkirmer stores a
 * pointer to the record and standart_skirmerInfo draws everything from it, so the record must stay
 * in place while the panel uses it. UpgradeSkirmer checks everything first, then pays, writes the
 * record back, redraws only what a level changes and starts the level-up moment last. UpgradeReady
 * asks the same rule without paying, which keeps the button's look in step with what a tap would
 * do.
 */
#include "characters/SkirmPanelManager.h"

#include <algorithm>

#include "characters/LevelUpMoment.h"
#include "characters/Skirmer.h"
#include "characters/SkirmerSlot.h"
#include "characters/SkirmersScriptableObjects.h"
#include "characters/UpgradeRule.h"
#include "core/Amounts.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "core/TextTranslator.h"
#include "platform/services/Services.h"
#include "shell/SfxManager.h"

SkirmPanelManager* SkirmPanelManager::SskirmPanelManager = nullptr;

namespace {

void SetActive(vx::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

// The sound plays even when there is no toast; the key then goes to the log.
void Refuse(const char* key) {
    SfxManager::PlaySlot(&SfxManager::ToastSound, "ToastSound");
    GameManager* gm = GameManager::SGameManager;
    if (gm && gm->toast)
        gm->toast->Pop(key);
    else
        GameLogError(std::string("SkirmPanelManager: no toast to say ") + key);
}

// A bar's share of its length: points of need, 0..1 (a need of 0 or less reads as full).
float Share(int points, int need) {
    // Also keeps the division below away from zero. Points beyond the need are capped: 30 of 20
    // gives 1, 5 of 20 gives 0.25.
    if (need <= 0) return 1;
    return std::clamp(static_cast<float>(points) / static_cast<float>(need), 0.f, 1.f);
}

// Lights the first `count` blocks of a row (a rating outside 0..5 lights what the row has).
void Light(const std::array<vx::GameObject*, 5>& row, int count) {
    const int n = std::clamp(count, 0, static_cast<int>(row.size()));
    for (int k = 0; k < n; ++k) SetActive(row[static_cast<size_t>(k)], true);
}

void Dark(const std::array<vx::GameObject*, 5>& row) {
    for (vx::GameObject* block : row) SetActive(block, false);
}

}  // namespace

void SkirmPanelManager::Awake() {
    SskirmPanelManager = this;
}

void SkirmPanelManager::OnDestroy() {
    // Only the registered panel clears the pointer, so an old panel destroyed after a new one woke
    // does not unregister the new one.
    if (SskirmPanelManager == this) SskirmPanelManager = nullptr;
}

// The level is the index itself, with no offset: a table of 10 rows serves levels 0 to 9. Callers
// must handle null.
const UpgradeCost* SkirmPanelManager::Row(int level) const {
    if (level < 0 || static_cast<size_t>(level) >= upgradeCost_List.size()) {
        GameLogError("SkirmPanelManager: the price table has no row for level " + std::to_string(level) +
                     " (it has " + std::to_string(upgradeCost_List.size()) + " rows)");
        return nullptr;
    }
    return &upgradeCost_List[static_cast<size_t>(level)];
}

void SkirmPanelManager::GetSkirmer(Skirmer* skirmer) {
    SetActive(Skirmer_panel, true);
    get_Skirmer = skirmer;
    standart_skirmerInfo();
}

void SkirmPanelManager::standart_skirmerInfo() {
    if (!get_Skirmer || !get_Skirmer->skirmer) {
        GameLogError("SkirmPanelManager: no skirmer to show");
        return;
    }
    const SkirmersScriptableObjects& d = *get_Skirmer->skirmer;
    // Every call speaks a voice line, so code that only needs fresh numbers should call the
    // smaller refresh methods, as UpgradeSkirmer does. Without a random source the first line is
    // used, and a pick outside the list falls back to it too.
    if (!d.voice.empty()) {
        vx::Random* random = vx::Svc().random;
        const int count = static_cast<int>(d.voice.size());
        int pick = random ? random->Range(0, count) : 0;
        if (pick < 0 || pick >= count) pick = 0;
        if (SfxManager* sfx = SfxManager::SSfxManager)
            sfx->SkirmersVoice_play(d.voice[static_cast<size_t>(pick)]);
    }
    if (w_.Text_skirmerName) w_.Text_skirmerName->Translate(d.name);
    if (w_.Text_skirmerType)
        w_.Text_skirmerType->Translate(SkirmersScriptableObjects::FighterTypeName(d.FighterType));
    if (w_.Text_skirmerRarity) {
        if (auto* translator = w_.Text_skirmerRarity->gameObject()->Get<TextTranslator>())
            translator->Translate(SkirmersScriptableObjects::RarityName(d.Rarity));
        w_.Text_skirmerRarity->color = d.color_rarity;
    }
    if (w_.Text_skirmerInfo) w_.Text_skirmerInfo->Translate("d_" + d.name);
    if (w_.Img_skirmerBody && !d.Skins.empty()) w_.Img_skirmerBody->sprite = d.Skins.front();
    refresh_ProgressBar();
    GetColor();
    UnlockedOrLOckedSkirmer();
    BlocksGenerator();
    RefreshUpgradeLook();
}

// A locked skirmer or a missing wallet counts as not ready. Nothing is logged, since
// ProgressBadges asks on every refresh.
bool SkirmPanelManager::UpgradeReady() const {
    if (!get_Skirmer || !get_Skirmer->Unlocked) return false;
    GameManager* gm = GameManager::SGameManager;
    const ::Player* wallet = gm ? gm->player : nullptr;
    if (!wallet) return false;
    return UpgradeRule::Check(get_Skirmer->Power_lvl, get_Skirmer->Points, wallet->coins, upgradeCost_List) ==
           UpgradeRule::Verdict::Upgraded;
}

void SkirmPanelManager::RefreshUpgradeLook() {
    vx::Image* picture = w_.Upgrade_button ? w_.Upgrade_button->Get<vx::Image>() : nullptr;
    if (!picture) return;
    const std::string& sprite = UpgradeReady() ? w_.Sprite_upgradeReady : w_.Sprite_upgradeNotReady;
    // An unset sprite name leaves the picture as it is, and an unchanged one is not assigned
    // again.
    if (!sprite.empty() && picture->sprite != sprite) picture->sprite = sprite;
}

void SkirmPanelManager::refresh_ProgressBar() {
    if (!get_Skirmer) return;
    const Skirmer& s = *get_Skirmer;
    if (w_.Text_powerLvl)
        w_.Text_powerLvl->Translate(20, "#D9D9DD", "power_level", 25, "white", std::to_string(s.Power_lvl));
    if (w_.text_pwNeeds)
        w_.text_pwNeeds->text = std::to_string(s.Points) + "/" + std::to_string(s.Need_points);
    if (w_.Slider_powerpoint) {
        w_.Slider_powerpoint->maxValue = static_cast<float>(s.Need_points);
        w_.Slider_powerpoint->SetValueWithoutNotify(static_cast<float>(s.Points));
        // Not interactable is the bar's full look, which LevelUpMoment saves and restores: 19 of
        // 20 is still plain, 20 of 20 is full.
        w_.Slider_powerpoint->interactable = s.Points < s.Need_points;
    }
}

void SkirmPanelManager::GetColor() {
    if (!w_.Panel_rarity || !get_Skirmer || !get_Skirmer->skirmer) return;
    const SkirmersScriptableObjects& d = *get_Skirmer->skirmer;
    // Chromatic changes only the sprite and the other rarities only the colour, so both are reset
    // first; otherwise the last skirmer's tint would colour the chromatic sprite, or its sprite
    // would stay under a plain colour.
    Refresh_RarePanel();
    if (d.Rarity == SkirmersScriptableObjects::rarity::Chromatic)
        w_.Panel_rarity->sprite = Sprite_chromaticPanelRarity;
    else
        w_.Panel_rarity->color = d.color_rarity;
}

void SkirmPanelManager::Refresh_RarePanel() {
    if (!w_.Panel_rarity) return;
    w_.Panel_rarity->sprite = w_.Sprite_WhitePanelRarity;
    w_.Panel_rarity->color = vx::Color{1, 1, 1, 1};
}

void SkirmPanelManager::UnlockedOrLOckedSkirmer() {
    if (!get_Skirmer) return;
    vx::GameObject* slider = w_.Slider_powerpoint ? w_.Slider_powerpoint->gameObject() : nullptr;
    if (get_Skirmer->Unlocked) {
        // Levels up to 8 can still be upgraded. Their button and bar are switched on explicitly
        // because the skirmer shown before may have been locked or at level 9, which hides them.
        if (get_Skirmer->Power_lvl > 8) {
            lvlChecker();
        } else {
            SetActive(w_.Upgrade_button, true);
            if (w_.Text_upgradePrice) {
                // The price is the current level's row, the cost of leaving that level; without a
                // row the label is left blank.
                const UpgradeCost* row = Row(get_Skirmer->Power_lvl);
                w_.Text_upgradePrice->text = row ? std::to_string(row->price) : "";
            }
            SetActive(slider, true);
        }
        SetActive(w_.PaPanel_unlockSkirmerFromBoxes, false);
    } else {
        SetActive(w_.Upgrade_button, false);
        SetActive(w_.PaPanel_unlockSkirmerFromBoxes, true);
        SetActive(slider, false);
    }
}

void SkirmPanelManager::lvlChecker() {
    // Level 9 is the last one. This runs both when a skirmer is shown and after an upgrade, where
    // going from 8 to 9 has to hide the button at once.
    if (!get_Skirmer || get_Skirmer->Power_lvl != 9) return;
    SetActive(w_.Upgrade_button, false);
    if (w_.Slider_powerpoint) SetActive(w_.Slider_powerpoint->gameObject(), false);
    if (SkirmerSlot* slot = get_Skirmer->skirmerSlot.get()) {
        SetActive(slot->panelMax_lvl, true);
        SetActive(slot->panel_Bottom, false);
    }
}

void SkirmPanelManager::UpgradeSkirmer() {
    if (!get_Skirmer) {
        GameLogError("SkirmPanelManager.UpgradeSkirmer: no skirmer is shown");
        return;
    }
    // Ends a running moment before the bar is redrawn below. Left to Play, the old moment's saved
    // value would be put back over the new one.
    if (w_.LevelUp) w_.LevelUp->Finish();
    Skirmer& s = *get_Skirmer;
    const int level = s.Power_lvl;
    const UpgradeCost* row = Row(level);
    // The next level's row is needed too: an upgrade from level 8 reads row 9, so the table must
    // have at least 10 rows. All checks come before the payment, so a refusal changes nothing.
    const UpgradeCost* next = Row(level + 1);
    if (!row || !next || level < 1 || level > 8) {
        GameLogError("SkirmPanelManager.UpgradeSkirmer: no upgrade from level " + std::to_string(level));
        return;
    }
    GameManager* gm = GameManager::SGameManager;
    ::Player* wallet = gm ? gm->player : nullptr;
    if (!wallet) {
        GameLogError("SkirmPanelManager.UpgradeSkirmer: no wallet; nothing changes");
        return;
    }
    // The rule itself is UpgradeRule's, shared with the balancing tools.
    switch (UpgradeRule::Check(level, s.Points, wallet->coins, upgradeCost_List)) {
        case UpgradeRule::Verdict::ShortOfPoints:
            Refuse("insufficient_power_points");
            return;
        case UpgradeRule::Verdict::ShortOfCoins:
            Refuse("insufficient_coins");
            return;
        case UpgradeRule::Verdict::NoSuchLevel:  // ruled out above
            return;
        case UpgradeRule::Verdict::Upgraded:
            break;
    }
    SfxManager::PlaySlot(&SfxManager::UpgradeSkirmerSound, "UpgradeSkirmerSound");
    SfxManager::PlaySlot(&SfxManager::LevelUpFlourish, "LevelUpFlourish");
    // Taken before the record changes, as the moment drains the bar from here.
    const float before = Share(s.Points, s.Need_points);
    // The rule works on this copy, and the three results are written back to the record below;
    // everything drawn after that reads the new values.
    UpgradeRule::Progress progress{.level = s.Power_lvl, .points = s.Points, .needPoints = s.Need_points};
    UpgradeRule::Apply(progress, wallet->coins, upgradeCost_List);
    gm->RefreshGameValue();
    s.Power_lvl = progress.level;
    s.Points = progress.points;
    s.Need_points = progress.needPoints;
    // The skirmer now stands on the next level, so the label shows what leaving that one costs.
    if (w_.Text_upgradePrice) w_.Text_upgradePrice->text = std::to_string(next->price);
    if (SkirmerSlot* slot = s.skirmerSlot.get()) slot->Initialize();
    refresh_ProgressBar();
    lvlChecker();
    RefreshUpgradeLook();
    // Comes after refresh_ProgressBar, because Play takes the slider's current value and range as
    // the final picture. With 5 points left of a new need of 50 the bar refills to 0.1.
    if (w_.LevelUp) w_.LevelUp->Play(before, Share(s.Points, s.Need_points));
    // Reached only by a paid upgrade, once the record holds its new level, points and need.
    SaveGame::MarkDirty();
}

// Only lights blocks and never darkens any, so Clear_Blocks has to run between two skirmers: a
// rating of 2 shown after a 4 would otherwise still show 4.
void SkirmPanelManager::BlocksGenerator() {
    if (!get_Skirmer || !get_Skirmer->skirmer) return;
    const SkirmersScriptableObjects& d = *get_Skirmer->skirmer;
    Light(w_.Offense_blocks, d.offence_num);
    Light(w_.Defense_blocks, d.defence_num);
    Light(w_.Utility_blocks, d.utility_num);
}

void SkirmPanelManager::Clear_Blocks() {
    Dark(w_.Offense_blocks);
    Dark(w_.Defense_blocks);
    Dark(w_.Utility_blocks);
}
