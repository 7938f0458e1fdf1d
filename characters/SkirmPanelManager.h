#pragma once
// The skirmer info panel: name, fighter type, rarity in its colour, description, body picture, the
// three ratings as rows of lit blocks, level and power-point progress; the upgrade for an unlocked
// skirmer below level 9, the hint panel ("win it from boxes") for a locked one. Opening the panel plays
// one of the skirmer's voice lines at random.
//
// The upgrade from level L pays row L of upgradeCost_List: it needs at least row L's needPoints power
// points (tested first) and at least its price in coins, both compared strictly (exactly enough is
// enough). It then spends the coins, raises the level, keeps the points above the cost and takes the
// next row's needPoints as the new need. The table needs at least 10 rows (see UpgradeCost.h); a level
// outside it shows no price and refuses the upgrade.
#include <array>
#include <string>
#include <vector>

#include "characters/UpgradeCost.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class LevelUpMoment;
class TextTranslator;
struct Skirmer;

class SkirmPanelManager : public vx::Component {
public:
    // The widgets the scene authors for the panel (those from Upgrade_button to text_pwNeeds serve
    // unlocked skirmers only, PaPanel_unlockSkirmerFromBoxes locked ones only).
    struct Widgets {
        std::string Sprite_WhitePanelRarity;  // the plain rarity panel, tinted with the rarity colour
        TextTranslator* Text_skirmerName = nullptr;
        TextTranslator* Text_skirmerType = nullptr;
        vx::Text* Text_skirmerRarity = nullptr;  // its object also carries a TextTranslator
        TextTranslator* Text_skirmerInfo = nullptr;
        vx::Text* Text_upgradePrice = nullptr;
        TextTranslator* Text_powerLvl = nullptr;
        vx::Image* Panel_rarity = nullptr;
        vx::Image* Img_skirmerBody = nullptr;
        std::array<vx::GameObject*, 5> Offense_blocks{};
        std::array<vx::GameObject*, 5> Defense_blocks{};
        std::array<vx::GameObject*, 5> Utility_blocks{};
        vx::GameObject* PaPanel_unlockSkirmerFromBoxes = nullptr;
        vx::GameObject* Upgrade_button = nullptr;
        vx::GameObject* Select_button = nullptr;  // nothing uses it
        vx::Slider* Slider_powerpoint = nullptr;
        vx::Text* text_pwNeeds = nullptr;
        // The Upgrade button's picture while the upgrade can be paid, and while it cannot (a tap on it
        // then still says what is missing).
        std::string Sprite_upgradeReady;
        std::string Sprite_upgradeNotReady;
        LevelUpMoment* LevelUp = nullptr;  // the moment played by an upgrade
    };

    vx::GameObject* Skirmer_panel = nullptr;  // the panel's root, switched on when a skirmer is shown
    std::string Sprite_chromaticPanelRarity;  // the rarity panel of Chromatic skirmers, never tinted
    std::vector<UpgradeCost> upgradeCost_List;
    // The skirmer shown: a record of InventoryManager::SkirmersList (kept after the panel closes).
    Skirmer* get_Skirmer = nullptr;

    static SkirmPanelManager* SskirmPanelManager;

    void SetWidgets(const Widgets& widgets) { w_ = widgets; }
    const Widgets& widgets() const { return w_; }

    // Switches the panel on and shows `skirmer`.
    void GetSkirmer(Skirmer* skirmer);
    // Fills the whole panel for get_Skirmer.
    void standart_skirmerInfo();
    // The level label, the progress text and the slider.
    void refresh_ProgressBar();
    // The rarity panel: the chromatic picture untinted, or the plain one tinted with the rarity colour.
    void GetColor();
    // The plain rarity picture in opaque white.
    void Refresh_RarePanel();
    // At level 9: hides the upgrade and the slider, and shows the max-level overlay on the tile.
    void lvlChecker();
    // The Upgrade button: a paid upgrade plays the level-up moment and its sounds (the upgrade sound
    // and the flourish); a moment still running ends first, so a quick second tap upgrades again.
    void UpgradeSkirmer();
    // Whether the skirmer shown can level up now (owned, below level 9, points and coins enough).
    bool UpgradeReady() const;
    // The Upgrade button's ready or not-ready picture (ProgressBadges calls it every frame).
    void RefreshUpgradeLook();
    // Lights the first offence_num, defence_num and utility_num blocks of the three rows.
    void BlocksGenerator();
    // Switches all fifteen blocks off.
    void Clear_Blocks();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UnlockedOrLOckedSkirmer();
    // Row `level` of the price table, or null (logged) when the table has no such row.
    const UpgradeCost* Row(int level) const;

    Widgets w_;
};
