// The presenters of the drop kinds (DropKinds.h): what the opening shows and credits for a revealed
// entry, the summary tile it leaves, and what a debug drop button grants.
#include <initializer_list>
#include <string>

#include "boxes/BoxOpen.h"
#include "boxes/DropKinds.h"
#include "boxes/coinDropOBJ.h"
#include "boxes/gemDropObj.h"
#include "boxes/newSkirmerDropObj.h"
#include "boxes/powerPointsDropObj.h"
#include "characters/InventoryManager.h"
#include "characters/SkirmersScriptableObjects.h"
#include "core/GameLog.h"
#include "core/TextTranslator.h"

namespace {

// The child at a path of indices below `obj`, or null when the tile is not laid out that way.
vx::GameObject* ChildAt(vx::GameObject* obj, std::initializer_list<size_t> path) {
    for (size_t i : path) obj = obj ? obj->child(i) : nullptr;
    return obj;
}

// The skirmer at a catalogue index, or null.
Skirmer* SkirmerAt(int index) {
    InventoryManager* inv = InventoryManager::InventoryData;
    return inv ? inv->At(index) : nullptr;
}

// The definition of the skirmer at a catalogue index, or null.
const SkirmersScriptableObjects* DefinitionAt(int index) {
    const Skirmer* s = SkirmerAt(index);
    return s ? s->skirmer : nullptr;
}

// A tile whose first text is the amount (coins, gems).
void AmountTile(BoxOpen& opening, const vx::Prefab& prefab, const DropReveal& r, DropKind kind,
                const char* what) {
    const DropKindRow* row = DropKinds::Find(kind);
    vx::GameObject* tile = opening.MakeTile(prefab, opening.TileParent(row->parent), what);
    if (auto* text = tile ? tile->GetInChildren<vx::Text>() : nullptr) text->text = std::to_string(r.amount);
}

}  // namespace

namespace DropPresenters {

void ClosedBox(BoxOpen& opening, const DropReveal&) {
    opening.ShowClosedBox();
}

void Coin(BoxOpen& opening, const DropReveal& r) {
    if (opening.coinDrop) opening.coinDrop->coinDropGenerator(r.amount);
}

void Gem(BoxOpen& opening, const DropReveal& r) {
    if (opening.gemDrop) opening.gemDrop->gemDropGenerator(r.amount);
}

void PowerPoints(BoxOpen& opening, const DropReveal& r) {
    if (opening.powerPointsDrop)
        opening.powerPointsDrop->powerPointsDropGenerator(r.amount, SkirmerAt(r.skirmer));
}

void NewSkirmer(BoxOpen& opening, const DropReveal& r) {
    if (opening.newSkirmerDrop)
        opening.newSkirmerDrop->newSkirmerDropGenerator(r.skirmer, SkirmerAt(r.skirmer));
}

void CoinTile(BoxOpen& opening, const DropReveal& r) {
    AmountTile(opening, opening.coinFinalPrefab, r, DropKind::Coin, "coin");
}

void GemTile(BoxOpen& opening, const DropReveal& r) {
    AmountTile(opening, opening.gemFinalPrefab, r, DropKind::Gem, "gem");
}

// Power points: the amount is the first text under child 1 -> 0, the portrait the first image under
// child 2 -> 0.
void PowerPointsTile(BoxOpen& opening, const DropReveal& r) {
    const DropKindRow* row = DropKinds::Find(DropKind::PowerPoints);
    vx::GameObject* tile =
        opening.MakeTile(opening.powerpointsFinalPrefab, opening.TileParent(row->parent), "power-point");
    const SkirmersScriptableObjects* def = DefinitionAt(r.skirmer);
    vx::GameObject* portrait = ChildAt(tile, {2, 0});
    if (auto* image = portrait ? portrait->GetInChildren<vx::Image>() : nullptr; image && def)
        image->sprite = def->PortraitFace;
    vx::GameObject* value = ChildAt(tile, {1, 0});
    if (auto* text = value ? value->GetInChildren<vx::Text>() : nullptr)
        text->text = std::to_string(r.amount);
}

// A new skirmer: the portrait is the first image under child 0 -> 1 -> 0, the name the first
// TextTranslator under child 0 -> 2.
void NewSkirmerTile(BoxOpen& opening, const DropReveal& r) {
    const DropKindRow* row = DropKinds::Find(DropKind::NewSkirmer);
    vx::GameObject* tile =
        opening.MakeTile(opening.newskirmerFinalPrefab, opening.TileParent(row->parent), "new-skirmer");
    const SkirmersScriptableObjects* def = DefinitionAt(r.skirmer);
    vx::GameObject* portrait = ChildAt(tile, {0, 1, 0});
    if (auto* image = portrait ? portrait->GetInChildren<vx::Image>() : nullptr; image && def)
        image->sprite = def->PortraitFace;
    vx::GameObject* name = ChildAt(tile, {0, 2});
    if (auto* text = name ? name->GetInChildren<TextTranslator>() : nullptr; text && def)
        text->Translate(def->name);
}

void GrantCoins(BoxOpen& opening, int value) {
    if (opening.coinDrop) opening.coinDrop->coinDropGenerator(value);
}

void GrantGems(BoxOpen& opening, int value) {
    if (opening.gemDrop) opening.gemDrop->gemDropGenerator(value);
}

void GrantSkirmer(BoxOpen& opening, int value) {
    Skirmer* s = SkirmerAt(value);
    if (!s) {
        GameLogError("dropItem: no skirmer at catalogue index " + std::to_string(value));
        return;
    }
    if (opening.newSkirmerDrop) opening.newSkirmerDrop->newSkirmerDropGenerator(value, s);
}

void ChoosePowerPoints(BoxOpen& opening, int value) {
    if (opening.powerPointsDrop) opening.powerPointsDrop->GetPowerPoints(value);
}

}  // namespace DropPresenters
