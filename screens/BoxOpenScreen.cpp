/*
 * Builds the box-opening view under one root in the overlay and wires its pieces into the BoxOpen
 * controller, the four reveal presenters, the effects component and the odds card. BuildBoxOpen
 * runs the Build functions in a fixed order; each adds children to the root and stores pointers to
 * them in the components, and later steps read what earlier ones stored. The views start switched
 * off, and showing them is left to those components. BuildDropButtons stands apart: it fills a
 * given column with buttons that each carry a dropItem.
 */
#include "screens/BoxOpenScreen.h"

#include "boxes/BoxOddsCard.h"
#include "boxes/BoxOpen.h"
#include "boxes/DropKinds.h"
#include "boxes/DropTrigger.h"
#include "boxes/OpeningFeel.h"
#include "boxes/PowerPointChooser.h"
#include "boxes/RevealPopIn.h"
#include "boxes/coinDropOBJ.h"
#include "boxes/dropItem.h"
#include "boxes/gemDropObj.h"
#include "boxes/newSkirmerDropObj.h"
#include "boxes/powerPointsDropObj.h"
#include "characters/SkirmerCatalogue.h"
#include "core/TextTranslator.h"
#include "platform/ui/LayoutGroups.h"
#include "screens/Kit.h"
#include "shell/RotationAnimation.h"
#include "shell/TotalSlot.h"
#include "shell/WindowAnimation.h"

using namespace kit;

namespace screens {

namespace {

// Alpha is 1, so a view with this backdrop fully hides what lies behind it. The burst uses the
// same colour as the reveals and the summary, so the background does not change when the burst
// gives way to one of them.
const vx::Color kBackdrop{0.05f, 0.03f, 0.14f, 1};
const vx::Color kPink{1, 0.55f, 0.9f, 1};

// The foot of an opening's views, from the bottom up: the counter (90 to 240 above the bottom), the
// new-skirmer teaser just above it (262 to 318), and a reveal's hint above both (340 to 400), so none
// covers another.
constexpr float kHintBottom = -340;
// With a Bottom anchor a negative y lifts an object. The counter, at -90 and 150 high, ends at
// 240, which leaves 22 below the teaser; the teaser, 56 high, ends at 318, which leaves 22 below
// the hint. Changing a height or an offset means checking the other two.
constexpr float kTeaserBottom = -262;

// A full-screen reveal: a dimmed backdrop that takes the tap (it hides itself and advances the
// opening), its rays, and a content box that pops in each time it shows. Returns the content.
vx::GameObject* Reveal(vx::GameObject* root, const std::string& name, vx::Color rays,
                       const std::string& hintKey, vx::GameObject** overlay) {
    vx::GameObject* obj = Fill(root, name);
    Picture(obj, "", kBackdrop, true);
    obj->Add<vx::Button>();
    obj->Add<vx::TapOverlay>();
    // The button, the tap overlay and the trigger share one object with the picture that takes the
    // tap, and the trigger's drop_obj is that same object. A tap therefore hides the whole reveal,
    // rays and hint included.
    obj->Add<DropTrigger>()->drop_obj = obj;
    vx::GameObject* glow = Place(obj, "rays", Center, {0, -120}, {1500, 1500});
    Picture(glow, "rays", rays);
    glow->Add<RotationAnimation>()->SetSpeed(9.0f);
    vx::GameObject* content = Fill(obj, "content");
    auto* pop = obj->Add<RevealPopIn>();
    // Only the content pops. The backdrop, the rays and the hint are outside it and are not part
    // of the pop.
    pop->target = content;
    Translated(Place(obj, "hint", Bottom, {0, kHintBottom}, {900, 60}), hintKey, kBody, false, kSoft);
    // Callers go on filling the content after this, so the rest of a reveal is built while it is
    // already inactive.
    obj->SetActive(false);
    *overlay = obj;
    // The two results go to different places: the overlay is written straight into the field of
    // the component that shows it, while the caller needs the content to add its own pieces.
    return content;
}

// The y is an offset from the centre. At 200 a text 170 high starts at 115, just under a 440 high
// icon centred at -140, which ends at 80.
vx::Text* BigAmount(vx::GameObject* parent, const std::string& name, float y, vx::Color color) {
    vx::Text* t = Caption(Place(parent, name, Center, {0, y}, {900, 170}), "", 120, true, color);
    t->outlineWidth = 7;
    return t;
}

// The summary tiles (each pops in through its TotalSlot). Coin and gem: the amount is the tile's first
// text. Power points: child 1 -> 0 holds the amount, child 2 -> 0 the portrait. New skirmer: child 0
// holds the card, whose child 1 -> 0 is the portrait and child 2 the name.
constexpr vx::Vec2 kTileSize{180, 230};

// Coins and gems share this layout and differ in the icon alone. The amount must stay the first
// text of the tile: a text added before it would be taken for the amount.
void AmountTile(vx::GameObject& t, const std::string& icon) {
    t.Add<TotalSlot>();
    Picture(Fill(&t, "frame"), "summary_tile");
    Picture(Place(&t, "icon", Top, {0, 22}, {120, 120}), icon);
    Caption(Place(&t, "amount", Bottom, {0, -14}, {164, 56}), "", kButton, true);
}

// The order in which the children are made is the contract here, as the numbers beside them show.
// Inside the amount box the text comes before its icon, so that the text is child 0. New
// decoration belongs after the existing children.
void PowerPointsTile(vx::GameObject& t) {
    t.Add<TotalSlot>();
    Picture(Fill(&t, "frame"), "summary_tile");                                        // 0
    vx::GameObject* amountBox = Place(&t, "amount_box", Bottom, {0, -12}, {164, 52});  // 1
    Caption(Fill(amountBox, "amount", 40, 0, 0, 0), "", kBody * 1.2f, true, kSky);
    Picture(Place(amountBox, "icon", Left, {0, 0}, {46, 46}), "icon_powerpoint");
    vx::GameObject* portraitBox = Place(&t, "portrait_box", Top, {0, 16}, {144, 144});  // 2
    Picture(portraitBox, "white_panel", {0.05f, 0.04f, 0.16f, 0.5f});
    // The inset of 4 on each side leaves the dark panel visible as a thin rim around the portrait.
    Picture(Fill(portraitBox, "portrait", 4, 4, 4, 4), "icon_user")->preserveAspect = true;
}

// This tile has one level more than the others: the frame, the portrait box and the name are
// children of the card, not of the tile. The plus badge is made last, so it does not shift the
// indices 0 to 2.
void NewSkirmerTile(vx::GameObject& t) {
    t.Add<TotalSlot>();
    vx::GameObject* card = Fill(&t, "card");                                              // 0
    Picture(Fill(card, "frame"), "summary_tile", {1, 0.93f, 0.7f, 1});                    // card 0
    vx::GameObject* portraitBox = Place(card, "portrait_box", Top, {0, 16}, {144, 144});  // card 1
    Picture(Fill(portraitBox, "portrait"), "icon_user")->preserveAspect = true;
    vx::GameObject* name = Place(card, "name", Bottom, {0, -16}, {168, 48});  // card 2
    Caption(name, "", kSmall, true, kGold);
    name->Add<TextTranslator>();
    Picture(Place(card, "new", TopRight, {4, -6}, {64, 64}), "icon_plus");
}

// The grid starts with no height and the size fitter takes it from the cells. Five columns of 180
// and four gaps of 16 need 964 of the 1000 width, so a sixth column would not fit.
vx::GameObject* TileGrid(vx::GameObject* parent, const std::string& name) {
    vx::GameObject* grid = Place(parent, name, Top, {0, 0}, {1000, 0});
    auto* layout = grid->Add<vx::GridLayoutGroup>();
    layout->cellSize = kTileSize;
    layout->spacing = {16, 16};
    layout->columns = 5;
    grid->Add<vx::ContentSizeFitter>();
    grid->SetActive(false);
    return grid;
}

// Like the grid it belongs to, a heading starts hidden, so both must be switched on for a group to
// show.
vx::GameObject* Heading(vx::GameObject* parent, const std::string& name, const std::string& key,
                        vx::Color color) {
    vx::GameObject* h = Place(parent, name, Top, {0, 0}, {1000, 84});
    Translated(h, key, kTitle * 0.7f, true, color);
    h->SetActive(false);
    return h;
}

// The closed box, with its name, hint and the line that says an opening was resumed.
void BuildClosedBox(vx::GameObject* root, BoxOpen* open) {
    // Reveal writes the overlay into box_obj during this call, and the hint lookup further down
    // depends on it.
    vx::GameObject* boxContent =
        Reveal(root, "box_obj", {1, 0.85f, 0.55f, 0.9f}, "open_tap_hint", &open->box_obj);
    vx::GameObject* boxPicture = Place(boxContent, "Box_image", Center, {0, -90}, {660, 660});
    open->Box_image = Picture(boxPicture, "box_vexabox");
    open->Box_image->preserveAspect = true;
    open->box_title =
        Translated(Place(boxContent, "box_title", Top, {0, 330}, {940, 110}), "", kTitle, true, kGold);
    // Reveal does not hand back its hint, so it is looked up by name. The result is used directly,
    // so this name must stay the same as the one Reveal gives the hint.
    open->box_hint = open->box_obj->FindChild("hint")->Get<TextTranslator>();
    open->resumed_obj = Place(boxContent, "resumed", Top, {0, 450}, {940, 70});
    Translated(open->resumed_obj, "open_resumed", kBody, true, kSky);
    open->resumed_obj->SetActive(false);
}

// The coins reveal.
coinDropOBJ* BuildCoinReveal(vx::GameObject* root, vx::GameObject* presenters) {
    auto* coin = presenters->Add<coinDropOBJ>();
    vx::GameObject* coinContent =
        Reveal(root, "coin_obj", {1, 0.8f, 0.3f, 0.9f}, "open_continue_hint", &coin->coin_obj);
    Translated(Place(coinContent, "title", Top, {0, 340}, {940, 110}), "reveal_coins", kTitle, true, kGold);
    Picture(Place(coinContent, "icon", Center, {0, -140}, {440, 440}), "icon_coin");
    coin->coin_value_text = BigAmount(coinContent, "coin_value_text", 200, kGold);
    return coin;
}

// The gems reveal.
gemDropObj* BuildGemReveal(vx::GameObject* root, vx::GameObject* presenters) {
    // The title, icon and amount stand at the same offsets as in the coins reveal, so a change to
    // one layout usually belongs in the other too.
    auto* gem = presenters->Add<gemDropObj>();
    vx::GameObject* gemContent =
        Reveal(root, "gem_obj", {1, 0.5f, 0.95f, 0.85f}, "open_continue_hint", &gem->gem_obj);
    Translated(Place(gemContent, "title", Top, {0, 340}, {940, 110}), "reveal_gems", kTitle, true, kPink);
    Picture(Place(gemContent, "icon", Center, {0, -140}, {440, 440}), "icon_gem");
    gem->gem_value_text = BigAmount(gemContent, "gem_value_text", 200, kPink);
    return gem;
}

// Power points for one skirmer.
powerPointsDropObj* BuildPowerPointsReveal(vx::GameObject* root, vx::GameObject* presenters) {
    auto* pp = presenters->Add<powerPointsDropObj>();
    vx::GameObject* ppContent =
        Reveal(root, "powerPoint_obj", {0.5f, 0.85f, 1, 0.9f}, "open_continue_hint", &pp->powerPoint_obj);
    Translated(Place(ppContent, "title", Top, {0, 340}, {940, 110}), "reveal_power_points", kTitle, true,
               kSky);
    vx::GameObject* portrait = Place(ppContent, "portrait", Center, {0, -190}, {400, 400});
    Picture(portrait, "card_bg");
    // The portrait is built from back to front: the card, the skirmer's picture inset by 18, then
    // the frame. Made earlier, the frame would lie under the picture instead of over its edges.
    pp->Skirmer_awatar = Picture(Fill(portrait, "Skirmer_awatar", 18, 18, 18, 18), "icon_user");
    pp->Skirmer_awatar->preserveAspect = true;
    Picture(Fill(portrait, "frame"), "tile_frame");
    pp->skirmer_nameText =
        Translated(Place(ppContent, "skirmer_nameText", Center, {0, 70}, {900, 90}), "", kTitle * 0.8f, true);
    vx::GameObject* gain = Place(ppContent, "gain", Center, {0, 190}, {520, 140});
    Picture(Place(gain, "icon", Left, {0, 0}, {130, 130}), "icon_powerpoint");
    pp->powerPoint_value_Text =
        Caption(Fill(gain, "powerPoint_value_Text", 150, 0, 0, 0), "", 110, true, kSky);
    pp->powerPoint_value_Text->outlineWidth = 6;
    vx::GameObject* bar = Place(ppContent, "powerPoints_slider", Center, {0, 330}, {660, 70});
    Picture(bar, "slider_bg");
    // The inset of 6 keeps the bar's background visible as a rim, even when the bar is full.
    vx::GameObject* fill = Fill(bar, "fill", 6, 6, 6, 6);
    Picture(fill, "slider_fill");
    pp->powerPoints_slider = bar->Add<vx::Slider>();
    pp->powerPoints_slider->fill = fill;
    // The slider's disabled state doubles as the sign of a full bar: a disabled slider shows gold
    // instead of its normal fill.
    pp->powerPoints_slider->disabledFillColor = kGold;  // full: ready to level up
    pp->powerPoints_numText = Caption(Fill(bar, "powerPoints_numText"), "", kBody * 1.1f, true);

    return pp;
}

// A new skirmer on its rarity's background.
newSkirmerDropObj* BuildNewSkirmerReveal(vx::GameObject* root, vx::GameObject* presenters) {
    // This reveal does not go through Reveal: its backdrop is the rarity picture itself, a light
    // and beams replace the turning rays, and its hint is placed from the top. The button, tap
    // overlay, trigger and pop are repeated by hand, so a change to how Reveal handles taps has to
    // be made here as well.
    auto* ns = presenters->Add<newSkirmerDropObj>();
    vx::GameObject* nsObj = Fill(root, "newSkirmer_obj");
    ns->newSkirmer_obj = nsObj;
    ns->newSkirmer_bg = Picture(nsObj, "reveal_common", kWhite, true);
    nsObj->Add<vx::Button>();
    nsObj->Add<vx::TapOverlay>();
    nsObj->Add<DropTrigger>()->drop_obj = nsObj;
    vx::GameObject* nsContent = Fill(nsObj, "content");
    nsObj->Add<RevealPopIn>()->target = nsContent;
    Translated(Place(nsContent, "title", Top, {0, 330}, {940, 110}), "reveal_new_skirmer", kTitle, true,
               kWhite);
    // The light behind the skirmer, and the beams of the rarest (OpeningFeel builds them up).
    vx::GameObject* beams = Place(nsContent, "skirmer_beams", Top, {0, 230}, {1100, 1100});
    Picture(beams, "rays", {1, 0.95f, 0.75f, 0.55f});
    // The beams are switched off on their own, apart from the reveal, so showing the reveal does
    // not bring them up.
    beams->SetActive(false);
    Picture(Place(nsContent, "skirmer_light", Top, {0, 380}, {800, 800}), "particle_dot", {1, 1, 1, 0.5f});
    // The pieces are stacked from the top with fixed numbers: body 450 to 1110, name panel 1120 to
    // 1240, rarity 1252 to 1312, fighter type 1316 to 1366, description 1376 to 1526, hint 1534 to
    // 1586. Making one taller means moving everything below it.
    ns->newSkirmer_body =
        Picture(Place(nsContent, "newSkirmer_body", Top, {0, 450}, {550, 660}), "icon_user");
    ns->newSkirmer_body->preserveAspect = true;
    // The name on the rarity panel (tinted with the rarity colour), the rarity and the count below it
    // in that colour.
    vx::GameObject* panel = Place(nsContent, "rarityPan_Img", Top, {0, 1120}, {760, 120});
    ns->rarityPan_Img = Picture(panel, "white_panel");
    ns->newSkirmerName_Text =
        Translated(Fill(panel, "newSkirmerName_Text", 24, 8, 24, 12), "", kTitle * 1.05f, true);
    ns->newSkirmerName_Text->gameObject()->Get<vx::Text>()->outlineWidth = 5;
    ns->rarity_count =
        Translated(Place(nsContent, "rarity_count", Top, {0, 1252}, {900, 60}), "", kButton, true);
    ns->fighter_type =
        Translated(Place(nsContent, "fighter_type", Top, {0, 1316}, {900, 50}), "", kBody, true, kSoft);
    vx::GameObject* about = Place(nsContent, "skirmerInfo_Text", Top, {0, 1376}, {900, 150});
    ns->skirmerInfo_Text = Translated(about, "", kBody, false, kWhite);
    about->Get<vx::Text>()->vAlign = vx::VAlign::Top;
    about->Get<vx::Text>()->outlineWidth = 2;
    // Below the description and above the teaser.
    Translated(Place(nsObj, "hint", Top, {0, 1534}, {900, 52}), "open_continue_hint", kBody, false, kSoft);
    // Seven backgrounds, listed from common to chromatic. The first is also the picture the reveal
    // is built with.
    ns->RarityBackgrounds = {"reveal_common", "reveal_rare",      "reveal_superrare", "reveal_epic",
                             "reveal_mythic", "reveal_legendary", "reveal_chromatic"};
    // The name panel has two sprites: the plain white one, which takes a tint, and one of its own
    // for chromatic skirmers.
    ns->rarityPan_white = "white_panel";
    ns->rarityPan_chromatic = "rarity_chromatic";
    nsObj->SetActive(false);
    return ns;
}

// The summary: what the opening gave, then its bonus items, and the summary tiles' templates.
void BuildSummary(vx::GameObject* root, BoxOpen* open) {
    vx::GameObject* finalObj = Fill(root, "final_obj");
    Picture(finalObj, "", kBackdrop, true);
    finalObj->Add<vx::Button>();
    finalObj->Add<vx::TapOverlay>();
    finalObj->Add<DropTrigger>()->drop_obj = finalObj;
    // The summary stands on the opening's rays.
    vx::GameObject* rays = Place(finalObj, "rays", Center, {0, -120}, {1500, 1500});
    Picture(rays, "rays", {1, 0.85f, 0.55f, 0.9f});
    rays->Add<RotationAnimation>()->SetSpeed(9.0f);
    vx::GameObject* summary = Fill(finalObj, "content");
    finalObj->Add<RevealPopIn>()->target = summary;
    // A panel that fits its groups: the headings and tile grids stack, and a hidden group takes no room.
    vx::GameObject* summaryPanel = Place(summary, "panel", Center, {0, -60}, {1040, 0});
    Picture(summaryPanel, "window_frame", {1, 1, 1, 0.96f});
    // The panel is made with no height; the layout and the fitter give it the height of the
    // visible groups, the 14 between them and the padding. The groups stack in the order they are
    // made: totals, what was won, bonus items, and the message for an empty result.
    auto* stack = summaryPanel->Add<vx::VerticalLayoutGroup>();
    stack->spacing = 14;
    stack->padding = {20, 60, 20, 64};
    summaryPanel->Add<vx::ContentSizeFitter>();
    // The totals per kind, one line each, above the tiles.
    vx::GameObject* totals = Place(summaryPanel, "summary_totals", Top, {0, 0}, {1000, 0});
    open->totals_text = Caption(totals, "", kBody * 1.1f, true, kWhite);
    // The box is made with no height and holds a line per kind, so the text must keep its size
    // instead of shrinking to fit the box.
    open->totals_text->shrinkToFit = false;
    totals->SetActive(false);
    open->you_GotText = Heading(summaryPanel, "you_GotText", "summary_you_got", kGold);
    open->you_GotParent = TileGrid(summaryPanel, "you_GotParent");
    open->bonus_itemsText = Heading(summaryPanel, "bonus_itemsText", "summary_bonus", kPink);
    open->bonus_itemsParent = TileGrid(summaryPanel, "bonus_itemsParent");
    // What the summary says when every try failed.
    vx::GameObject* nothing = Place(summaryPanel, "summary_nothing", Top, {0, 0}, {1000, 200});
    // The title and the text fill the 200 high box exactly: the title takes 0 to 84 and the text
    // 94 to 200.
    Translated(Place(nothing, "title", Top, {0, 0}, {1000, 84}), "summary_nothing_title", kTitle * 0.7f, true,
               kGold);
    vx::GameObject* nothingText = Place(nothing, "text", Top, {0, 94}, {940, 106});
    Translated(nothingText, "summary_nothing_text", kBody, false, kSoft);
    nothingText->Get<vx::Text>()->shrinkToFit = false;
    nothing->SetActive(false);
    open->nothing_obj = nothing;
    // This hint spans 230 to 290 above the bottom, lower than the reveals' hints and across the
    // counter and the teaser. It is readable only while those two are hidden.
    open->final_hint = Translated(Place(finalObj, "hint", Bottom, {0, -230}, {900, 60}), "open_close_hint",
                                  kBody, false, kSoft);
    finalObj->SetActive(false);
    open->final_obj = finalObj;
    // Each template pairs a name with a function that fills an object it is given. No tile is made
    // here; the functions run when the summary needs one.
    open->coinFinalPrefab = {"coin_tile", [](vx::GameObject& t) { AmountTile(t, "icon_coin"); }};
    open->gemFinalPrefab = {"gem_tile", [](vx::GameObject& t) { AmountTile(t, "icon_gem"); }};
    open->powerpointsFinalPrefab = {"powerpoints_tile", PowerPointsTile};
    open->newskirmerFinalPrefab = {"newskirmer_tile", NewSkirmerTile};
}

// The box's burst over the first reveal: the closed box again on its backdrop and glow, wobbling and
// popping in a flash of light, with its ring of particles and the golden second ring of a box with a
// skirmer inside.
void BuildBurst(vx::GameObject* root, OpeningFeel* feel) {
    // The pieces are made from back to front: backdrop, glow, box, flash, then the ring and the
    // sparks, so the flash covers the box and the particles fly over both. None of these pictures
    // is set to take taps, unlike the reveals' backdrops, so the burst does not block the reveal
    // under it.
    vx::GameObject* burst = Fill(root, "box_burst");
    feel->burst_backdrop = Picture(Fill(burst, "backdrop"), "", kBackdrop);
    vx::GameObject* glow = Place(burst, "burst_glow", Center, {0, -90}, {1250, 1250});
    feel->burst_glow = Picture(glow, "particle_dot", {1, 0.85f, 0.55f, 0.4f});
    // The centre at -90 and the size of 660 are those of Box_image in the closed-box view. They
    // must change together, or the box would jump when the burst takes its place.
    vx::GameObject* box = Place(burst, "burst_box", Center, {0, -90}, {660, 660});
    feel->burst_box = box;
    feel->burst_boxImage = Picture(box, "box_vexabox");
    feel->burst_boxImage->preserveAspect = true;
    // The burst's flash: white light as round and as large as the glow, over the box.
    vx::GameObject* flash = Place(burst, "burst_flash", Center, {0, -90}, {1250, 1250});
    feel->burst_flash = Picture(flash, "particle_dot", {1, 1, 1, OpeningFeel::kFlashPeak});
    flash->SetActive(false);
    const vx::Color ringColours[] = {{1, 0.85f, 0.55f, 1}, kWhite, {1, 0.6f, 0.25f, 1}};
    // The holder has no size, so the pieces at its centre all start from one point, the centre of
    // the box.
    vx::GameObject* ring = Place(burst, "burst_ring", Center, {0, -90}, {0, 0});
    // The three colours repeat along the ring: pieces 0, 3, 6, 9, 12 and 15 take the first, so it
    // appears six times and the other two five times each.
    for (int i = 0; i < 16; ++i)
        feel->ring.push_back(Picture(Place(ring, "ring_" + std::to_string(i), Center, {0, 0}, {72, 72}),
                                     "particle_sparkle", ringColours[i % 3]));
    vx::GameObject* sparks = Place(burst, "burst_sparks", Center, {0, -90}, {0, 0});
    for (int i = 0; i < 8; ++i)
        feel->sparks.push_back(Picture(Place(sparks, "spark_" + std::to_string(i), Center, {0, 0}, {96, 96}),
                                       "particle_star", kGold));
    // Splits a number written as 0xRRGGBB into channels from 0 to 1, with full alpha: 0xFEC400
    // gives 254/255, 196/255 and 0, or about 0.996, 0.769 and 0.
    auto hex = [](unsigned rgb) {
        return vx::Color{((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, 1};
    };
    // The key is the box's sprite name, and each box has three colours. A box with a new sprite
    // has no colours of its own until it gets an entry here.
    feel->boxColours = {{"box_vexabox", {hex(0xFEC400), hex(0xFFF094), hex(0xD98200)}},
                        {"box_coin_chest", {hex(0xFFE27A), hex(0xA8B2C2), hex(0xF2F4F8)}},
                        {"box_gem_chest", {hex(0x55CAFC), hex(0xFF7AD9), hex(0xC9D6EA)}},
                        {"box_royal_chest", {hex(0xE0304A), hex(0xFEC400), hex(0xFFF3B0)}}};
    burst->SetActive(false);
    feel->burst_obj = burst;
}

// Coins and gems on their way to the wallet, and the flash; neither takes a tap.
void BuildFlyersAndFlash(vx::GameObject* root, OpeningFeel* feel, BoxOpen* open) {
    vx::GameObject* layer = Fill(root, "fly_icons");
    // The flyers are a fixed pool, made once and switched off, so at most kMaxFlyers can be in the
    // air at a time. They all start as coins; a gem flight needs the sprite changed.
    for (int i = 0; i < OpeningFeel::kMaxFlyers; ++i) {
        vx::GameObject* icon = Place(layer, "fly_" + std::to_string(i), TopLeft, {0, 0}, {96, 96});
        // The icon is anchored at the top left but positioned by its middle, so moving it to a
        // point centres it on that point.
        icon->rect().pivot = {0.5f, 0.5f};
        feel->flyers.push_back(Picture(icon, "icon_coin"));
        icon->SetActive(false);
    }
    // Made after the flyers' layer, so the flash also covers the icons in flight.
    vx::GameObject* flash = Fill(root, "reveal_flash");
    feel->flash = Picture(flash, "", {1, 1, 1, OpeningFeel::kFlashPeak});
    flash->SetActive(false);
    // This step needs BuildWalletAndSkip to have run, since that sets wallet_obj and both texts.
    // The names coins and gems are the ones given to the counters there. Each lookup is checked,
    // so a missing counter or icon leaves its target null.
    vx::GameObject* coins = open->wallet_obj ? open->wallet_obj->FindChild("coins") : nullptr;
    vx::GameObject* gems = open->wallet_obj ? open->wallet_obj->FindChild("gems") : nullptr;
    feel->coinTarget = coins ? coins->FindChild("icon") : nullptr;
    feel->gemTarget = gems ? gems->FindChild("icon") : nullptr;
    feel->walletCoins = open->coins_text;
    feel->walletGems = open->gems_text;
}

// The counter of what is still to come, and the teaser when a new skirmer comes next.
void BuildCounter(vx::GameObject* root, BoxOpen* open, newSkirmerDropObj* ns) {
    vx::GameObject* counter = Place(root, "chanceNum_obj", Bottom, {0, -90}, {640, 150});
    Picture(counter, "counter_bg", {1, 1, 1, 0.95f});
    // The badge: a diamond with a dark rim, red for items and gold for bonus items.
    vx::GameObject* badge = Place(counter, "badge", Left, {-24, 0}, {170, 170});
    vx::GameObject* rim = Place(badge, "rim", Center, {0, 0}, {132, 132});
    Picture(rim, "white_panel", kInk);
    // A square turned by 45 degrees makes the diamond. The rim is 132 wide and the face 112, which
    // leaves a dark edge of 10 on each side.
    rim->rect().localEuler = {0, 0, 45};
    vx::GameObject* face = Place(badge, "chanceNum_img", Center, {0, 0}, {112, 112});
    open->chanceNum_img = Picture(face, "white_panel", {1, 0, 0, 1});
    face->rect().localEuler = {0, 0, 45};
    // The shine is a child of the turned face, so it turns with it and lies along one edge of the
    // diamond.
    vx::GameObject* shine = Place(face, "shine", Top, {0, 8}, {84, 36});
    Picture(shine, "white_panel", {1, 1, 1, 0.22f});
    // The number is a child of the badge, not of the turned face, so it stays upright.
    open->chanceNum_Text = Caption(Fill(badge, "chanceNum_Text", 20, 20, 20, 24), "0", kTitle * 0.85f, true);
    open->chanceNum_info = Translated(Fill(counter, "chanceNum_info", 180, 12, 30, 16), "items_remaining",
                                      kButton, true, kWhite, vx::HAlign::Left);
    counter->SetActive(false);
    open->chanceNum_obj = counter;
    vx::GameObject* teaser =
        Place(root, "newSkirmerItemsRemainin_anim", Bottom, {0, kTeaserBottom}, {700, 56});
    Picture(teaser, "white_panel", {1, 0.77f, 0, 0.9f});
    Translated(Fill(teaser, "text", 16, 4, 16, 6), "next_is_skirmer", kBody, true, kInk)
        ->gameObject()
        ->Get<vx::Text>()
        ->outlineWidth = 0;
    // The teaser has no backdrop that must keep still, so it is its own target and pops as a
    // whole.
    teaser->Add<RevealPopIn>()->target = teaser;
    teaser->SetActive(false);
    // The teaser is built beside the counter, whose position it depends on, but it belongs to the
    // new-skirmer presenter. That presenter must therefore exist before this function runs.
    ns->newSkirmerItemsRemainin_anim = teaser;
}

// The wallet while the top bar is covered, and Skip.
void BuildWalletAndSkip(vx::GameObject* root, BoxOpen* open) {
    vx::GameObject* wallet = Place(root, "wallet", Top, {0, 60}, {1000, 110});
    open->coins_text = CounterBox(wallet, "coins", "coins_text", "icon_coin", Left, {20, 0}, {380, 96});
    // The coins counter spans 20 to 400 and the gems counter starts at 430, so a wider coins box
    // has to push the gems along.
    open->gems_text = CounterBox(wallet, "gems", "gems_text", "icon_gem", Left, {430, 0}, {300, 96});
    wallet->SetActive(false);
    // The button is a direct child of the root and is made after the reveals, so it lies above
    // their full-screen overlays and gets a tap before they do.
    vx::Button* skip = MakeButton(root, {.name = "btn_skip",
                                         .sprite = "btn_gold",
                                         .anchor = TopRight,
                                         .pos = {-40, 200},
                                         .size = {300, 120},
                                         .captionKey = "open_skip",
                                         .captionSize = kBody * 1.2f});
    // The handler holds a plain pointer, which relies on the controller living as long as the
    // button; both belong to the same root.
    OnClick(skip, [open] { open->Skip(); });
    skip->gameObject()->SetActive(false);
    open->skip_obj = skip->gameObject();
    open->wallet_obj = wallet;
}

// The power-point chooser: a window of the owned skirmers' tiles; a pick gives the points.
void BuildPowerPointChooser(vx::GameObject* root, powerPointsDropObj* pp) {
    vx::GameObject* chooser = Fill(root, "GETPower_point");
    // The shade covers the screen and takes taps, so nothing under the chooser reacts while it is
    // open.
    Picture(chooser, "", {0.02f, 0.01f, 0.08f, 0.75f}, true);
    chooser->Add<PowerPointChooser>()->presenter = pp;
    vx::GameObject* window = Place(chooser, "window", Center, {0, 40}, {1000, 1500});
    window->Add<vx::CanvasGroup>();
    window->Add<WindowAnimation>();
    Picture(window, "window_frame", kWhite, true);
    Translated(Place(window, "title", Top, {-40, 50}, {740, 100}), "chooser_title", kTitle * 0.7f, true,
               kGold);
    vx::Button* close = MakeButton(window, {.name = "btn_close_chooser",
                                            .sprite = "btn_round_red",
                                            .anchor = TopRight,
                                            .pos = {-30, 30},
                                            .size = {120, 120},
                                            .icon = "icon_close"});
    // Closing goes through the presenter, unlike the odds card, whose close button calls Exit on
    // its window's animation directly.
    OnClick(close, [pp] { pp->CloseChooser(); });
    vx::GameObject* view = Fill(window, "scroll_view", 40, 180, 40, 50);
    view->Add<vx::RectMask>();
    // The picture is invisible but still takes touches, so a drag that starts between two tiles
    // scrolls the list as well.
    Picture(view, "white_panel", {1, 1, 1, 0}, true);
    auto* scroll = view->Add<vx::ScrollRect>();
    // Heights come from the inside out: the grid gives the tiles' box its height, the column adds
    // its padding to get the content's height, and the scroll view moves the content. That is why
    // both boxes start at 0. The width of 920 is the window's 1000 less the view's 40 on each
    // side.
    vx::GameObject* content = Place(view, "GETPower_pointContent", Top, {0, 0}, {920, 0});
    content->Add<vx::ContentSizeFitter>();
    auto* column = content->Add<vx::VerticalLayoutGroup>();
    column->padding = {0, 10, 0, 30};
    scroll->content = content;
    vx::GameObject* tiles = Place(content, "GETPower_pointParent", Top, {0, 0}, {920, 0});
    auto* grid = tiles->Add<vx::GridLayoutGroup>();
    grid->cellSize = {200, 280};
    grid->spacing = {24, 24};
    // Four cells of 200 and three gaps of 24 need 872 of the 920 width, so a fifth column would
    // not fit.
    grid->columns = 4;
    tiles->Add<vx::ContentSizeFitter>();
    pp->GETPower_point = chooser;
    pp->GETPower_pointContent = content;
    pp->GETPower_pointParent = tiles;
    chooser->SetActive(false);
}

// The odds card, one row a kind of drop.
BoxOddsCard* BuildOddsCard(vx::GameObject* root) {
    // The component sits on the root and not on the card's own object, so it stays active while
    // the card is hidden.
    auto* card = root->Add<BoxOddsCard>();
    vx::GameObject* holder = Fill(root, "odds_card");
    Picture(holder, "", {0.02f, 0.01f, 0.08f, 0.75f}, true);
    vx::GameObject* frame = Place(holder, "window", Center, {0, 70}, {1000, 1660});
    frame->Add<vx::CanvasGroup>();
    auto* zoom = frame->Add<WindowAnimation>();
    Picture(frame, "window_frame", kWhite, true);
    card->icon = Picture(Place(frame, "icon", TopLeft, {40, 30}, {170, 170}), "box_vexabox");
    card->icon->preserveAspect = true;
    card->title = Caption(Place(frame, "chanceNum_title", TopLeft, {230, 44}, {600, 90}), "", kTitle * 0.8f,
                          true, kGold, vx::HAlign::Left);
    card->subtitle = Caption(Place(frame, "subtitle", TopLeft, {230, 132}, {720, 70}), "", kSmall, false,
                             kSoft, vx::HAlign::Left);
    card->subtitle->shrinkToFit = false;
    vx::Button* closeCard = MakeButton(frame, {.name = "btn_close_odds",
                                               .sprite = "btn_round_red",
                                               .anchor = TopRight,
                                               .pos = {-30, 30},
                                               .size = {110, 110},
                                               .icon = "icon_close"});
    OnClick(closeCard, [zoom] { zoom->Exit(); });
    // The rows' colours, in the odds rows' order (coins, power points, gems, new skirmer).
    const std::array<vx::Color, DropKinds::kRewards> colours{kGold, kSky, kPink, kWhite};
    for (int i = 0; i < DropKinds::kRewards; ++i) {
        // The loop counts rows as shown, and AtOddsRow turns a row into its kind. The result of
        // Find is used at once, so every row must have a kind in the table.
        const DropKindRow& kind = *DropKinds::Find(DropKinds::AtOddsRow(i));
        // Rows are 294 high and 306 apart. Four of them start at 222, 528, 834 and 1140, and the
        // last ends at 1434, above the footnote at 1456. A fifth row would need a taller window
        // and a lower footnote.
        const float y = 222 + i * 306.f;
        vx::GameObject* row = Place(frame, "row_" + std::string(kind.oddsLabel), Top, {0, y}, {940, 294});
        Picture(row, "white_panel", {0.05f, 0.04f, 0.16f, 0.4f});
        Picture(Place(row, "icon", TopLeft, {18, 20}, {96, 96}), kind.oddsIcon);
        Translated(Place(row, "kind", TopLeft, {130, 18}, {790, 62}), kind.oddsLabel, kButton, true,
                   colours[static_cast<size_t>(i)], vx::HAlign::Left);
        // The three lines share a left edge and a width. They fill 80 to 128, 128 to 208 and 210
        // to 290, which just fits the row's 294.
        auto line = [&](const char* name, float top, float height, bool bold, vx::Color c) {
            return Caption(Place(row, name, TopLeft, {130, top}, {790, height}), "", kBody * 0.9f, bold, c,
                           vx::HAlign::Left);
        };
        // This refers to the card's own record, so the assignments below fill it in place, in the
        // order of the rows on screen.
        BoxOddsCard::Row& out = card->rows[static_cast<size_t>(i)];
        // The expected line and the cap take two lines where a language needs them.
        out.chance = line("chance", 80, 48, true, kWhite);
        out.expected = line("expected", 128, 80, false, kWhite);
        out.cap = line("cap", 210, 80, false, kSoft);
        // What this box really gave of the kind in the history of openings, at the row's right: the
        // amount on the kind's line, how many openings under it (hidden while there are none).
        out.real = Place(row, "odds_real_" + std::string(kind.name), TopRight, {-22, 18}, {250, 110});
        // The amount shares its line with the kind's label, whose box runs beneath it; they stay
        // apart because the label is aligned left and the amount right.
        out.realAmount = Caption(Place(out.real, "amount", Top, {0, 0}, {250, 62}), "", kButton, true,
                                 colours[static_cast<size_t>(i)], vx::HAlign::Right);
        out.realOpenings = Caption(Place(out.real, "openings", Top, {0, 64}, {250, 40}), "", kSmall * 0.9f,
                                   false, kSoft, vx::HAlign::Right);
        out.real->SetActive(false);
    }
    // Below the last row, inside the window's rim.
    vx::GameObject* foot = Place(frame, "footnote", Top, {0, 1456}, {880, 50});
    Translated(foot, "odds_footnote", kSmall, false, kSoft);
    // The window field gets the full-screen holder, so switching it on or off takes the shade
    // along with the frame.
    card->window = holder;
    holder->SetActive(false);
    return card;
}

}  // namespace

BoxOpenView BuildBoxOpen(const Refs& r) {
    BoxOpenView made;
    vx::GameObject* root = Fill(r.overlayRoot, "BoxOpen");
    made.root = root;
    auto* open = root->Add<BoxOpen>();
    made.controller = open;
    open->viewManager = r.viewManager;
    // The presenters live on an object of their own that is not switched off here, so they stay
    // active while the reveals they control come and go.
    vx::GameObject* presenters = r.scene->Create("presenters", root);
    // The order of these calls is also the drawing order, since later children lie above earlier
    // ones: the reveals and the summary, then the burst, the counter, the wallet and Skip, the
    // flyers and the flash, and on top the chooser and the odds card.
    BuildClosedBox(root, open);
    open->coinDrop = BuildCoinReveal(root, presenters);
    open->gemDrop = BuildGemReveal(root, presenters);
    open->powerPointsDrop = BuildPowerPointsReveal(root, presenters);
    open->newSkirmerDrop = BuildNewSkirmerReveal(root, presenters);
    BuildSummary(root, open);
    // The effects component is added before the burst and the flyers are built, because both steps
    // fill in its fields.
    auto* feel = root->Add<OpeningFeel>();
    open->feel = feel;
    BuildBurst(root, feel);
    BuildCounter(root, open, open->newSkirmerDrop);
    BuildWalletAndSkip(root, open);
    BuildFlyersAndFlash(root, feel, open);
    feel->skirmerBody = open->newSkirmerDrop->newSkirmer_body;
    // The light and the beams are found by path, so the names in BuildNewSkirmerReveal must match
    // these. Both lookups run while the reveal is inactive. If the light is not found, its field
    // is simply left unset.
    if (vx::GameObject* light = open->newSkirmerDrop->newSkirmer_obj->FindChild("content/skirmer_light"))
        feel->skirmerLight = light->Get<vx::Image>();
    feel->skirmerBeams = open->newSkirmerDrop->newSkirmer_obj->FindChild("content/skirmer_beams");
    BuildPowerPointChooser(root, open->powerPointsDrop);
    made.odds = BuildOddsCard(root);
    return made;
}

void BuildDropButtons(vx::GameObject* column, vx::GameObject* panel) {
    // The new-skirmer button wins the first chromatic skirmer of the catalogue (the rarest look).
    int chromatic = 0;
    // If the catalogue has no chromatic skirmer, the index stays 0 and the button offers the first
    // skirmer.
    const auto& skirmers = SkirmerCatalogue::Shared().skirmers;
    for (size_t i = 0; i < skirmers.size(); ++i)
        if (skirmers[i].Rarity == SkirmersScriptableObjects::rarity::Chromatic) {
            chromatic = static_cast<int>(i);
            break;
        }
    struct Drop {
        const char* name;
        // An amount for coins, gems and power points, but for NewSkirmer an index into the
        // catalogue.
        int value;
        const char* key;
        const char* sprite;
        const char* icon;
    } drops[] = {{"Coin", 500, "drop_coins", "btn_gold", "icon_coin"},
                 {"Gem", 50, "drop_gems", "btn_purple", "icon_gem"},
                 {"NewSkirmer", chromatic, "drop_skirmer", "btn_green", "icon_plus"},
                 {"GetPowerPoints", 30, "drop_power_points", "btn_blue", "icon_powerpoint"}};
    for (const Drop& d : drops) {
        // No position is given, so the column has to lay the buttons out itself.
        vx::Button* b = MakeButton(column, {.name = std::string("drop_") + d.name,
                                            .sprite = d.sprite,
                                            .anchor = Top,
                                            .size = {720, 110},
                                            .captionKey = d.key,
                                            .icon = d.icon,
                                            .captionSize = kBody});
        // The handler only closes the panel; what the button drops is described by the dropItem
        // added to the same object.
        OnClick(b, [panel] { panel->SetActive(false); });
        auto* item = b->gameObject()->Add<dropItem>();
        item->name_item = d.name;
        item->value = d.value;
    }
}

}  // namespace screens
