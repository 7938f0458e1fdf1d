#pragma once
// The new-skirmer presenter: shows a newly won skirmer (its rarity background and panel, full body,
// name, description, fighter type and the collection count of its rarity) and unlocks it in the same
// call, moving its tile to the unlocked grid. The teaser object is shown by the opening's counter when
// a new skirmer comes next.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

class TextTranslator;
class SkirmersScriptableObjects;
struct Skirmer;

class newSkirmerDropObj : public vx::Component {
public:
    vx::GameObject* newSkirmer_obj = nullptr;                // the new-skirmer view
    vx::GameObject* newSkirmerItemsRemainin_anim = nullptr;  // the "a new skirmer comes next" teaser
    vx::Image* newSkirmer_body = nullptr;
    vx::Image* newSkirmer_bg = nullptr;
    vx::Image* rarityPan_Img = nullptr;
    std::vector<std::string> RarityBackgrounds;  // sprite per rarity value 0..6 (seven entries)
    std::string rarityPan_white;                 // plain white panel, tinted with the rarity colour
    TextTranslator* newSkirmerName_Text = nullptr;
    TextTranslator* skirmerInfo_Text = nullptr;
    TextTranslator* fighter_type = nullptr;
    TextTranslator* rarity_count = nullptr;
    // The chromatic panel picture when the info panel's manager is not there to lend its own.
    std::string rarityPan_chromatic;

    // `value` is the skirmer's catalogue index, `skirmer` its record. Without a record, or with one that
    // is not the record at `value`, nothing is shown or unlocked (logged).
    void newSkirmerDropGenerator(int value, Skirmer* skirmer);
    // The background by rarity (a rarity outside the seven names changes nothing).
    void RarityBG(const SkirmersScriptableObjects& definition);
    // The rarity panel and the texts; the collection count includes the skirmer being unlocked.
    void SkirmerInfo(const SkirmersScriptableObjects& definition);

protected:
    void Awake() override;
};
