/*
 * Builds the main menu from the box catalogue: one featured box under the logo, the others as
 * cards in a row, and below them the buttons to the shop and the collection. Each box widget gets
 * a Box component that points at its catalogue entry and is asked to buy on a click. The widgets
 * that need live data or further listeners are returned in MainMenuScreen, with the featured box,
 * if there is one, first in its list. Since entries are kept by address, the shared catalogue must
 * outlive the menu and its entries must not move.
 */
#include "screens/MainMenu.h"

#include "boxes/Box.h"
#include "boxes/BoxCatalogue.h"
#include "core/GameManager.h"
#include "core/TextTranslator.h"
#include "screens/Kit.h"
#include "screens/Screen.h"
#include "shell/RotationAnimation.h"

using namespace kit;

namespace screens {

namespace {

const vx::Color kPink{1, 0.55f, 0.9f, 1};

// The round "i" button that opens a box's odds card.
vx::Button* OddsButton(vx::GameObject* parent, const std::string& boxName, vx::Vec2 anchor, vx::Vec2 pos,
                       float side) {
    vx::Button* b = MakeButton(parent, {.name = "odds_" + boxName,
                                        .sprite = "btn_round_blue",
                                        .anchor = anchor,
                                        .pos = pos,
                                        .size = {side, side}});
    // MakeButton got no caption key, so the letter is added here untranslated. The bottom margin
    // raises it slightly: with a side of 84 the margin is 6.72 and the letter's centre moves up by
    // half of that.
    Caption(Fill(b->gameObject(), "caption", 0, 0, 0, side * 0.08f), "i", side * 0.62f, true);
    return b;
}

Box* AddBox(vx::Button* button, const BoxScriptableObjects& def) {
    Box* box = button->gameObject()->Add<Box>();
    // Keeps the address and not a copy, so `def` must be the catalogue's own entry, never a local.
    // It is set before the listener is added, so a click finds it in place.
    box->scbox = &def;
    OnClick(button, [box] { box->BuyBox(); });
    return box;
}

// A box bought with coins or gems: its picture, name and price on a card. The name has room for two
// lines, so a long one wraps at the row's one size instead of shrinking below its neighbours.
MainMenuScreen::BoxButton PaidBox(vx::GameObject* row, const BoxScriptableObjects& def, float x) {
    // `x` is measured from the middle of the row to the middle of the card. The box's name also
    // forms the object name and the translation key, so renaming a box in the catalogue calls for
    // a matching entry in the language table.
    vx::Button* card = MakeButton(
        row,
        {.name = "box_" + def.name, .sprite = "card_bg", .anchor = Top, .pos = {x, 0}, .size = {330, 430}});
    vx::GameObject* obj = card->gameObject();
    Picture(Place(obj, "icon", Top, {0, 14}, {226, 226}), def.Icon)->preserveAspect = true;
    Translated(Place(obj, "name", Top, {0, 240}, {310, 96}), "box_" + def.name, kBody, true)
        ->gameObject()
        ->Get<vx::Text>()
        ->lineSpacing = 0.9f;
    // Gem alone selects the pink gem look; any other price type is drawn with the coin icon in
    // gold.
    const bool gems = def.PriceType == BoxScriptableObjects::PriceTypes::Gem;
    vx::Text* price =
        CounterBox(obj, "price", "value", gems ? "icon_gem" : "icon_coin", Bottom, {10, -16}, {250, 72});
    price->text = GameManager::FormatNumber(def.BoxPrice);
    // Replaces the size CounterBox chose with 39.6; the lower limit for shrinking stays at the
    // 26.4 set there.
    price->fontSize = kBody * 1.1f;
    price->color = gems ? kPink : kGold;
    // The odds button is a child of the card and is created after its other children. It sticks
    // out 6 to the right and 10 above the corner, so most of it covers the card and takes the taps
    // there for itself.
    MainMenuScreen::BoxButton made{AddBox(card, def), OddsButton(obj, def.name, TopRight, {6, -10}, 84),
                                   &def};
    return made;
}

// The round button beside the logo that opens the history of openings (wired by the game scene).
vx::Button* HistoryButton(vx::GameObject* panel) {
    vx::Button* b = MakeButton(panel, {.name = "btn_history",
                                       .sprite = "btn_round_blue",
                                       .anchor = TopLeft,
                                       .pos = {40, 290},
                                       .size = {130, 130},
                                       .icon = "icon_history"});
    return b;
}

}  // namespace

MainMenuScreen BuildMainMenu(const Refs& r) {
    MainMenuScreen made;
    vx::GameObject* panel = NewPanel(r, "Main_menu");
    // This builder switches its panel on itself, which the builders of the login and collection
    // screens do not do, so the menu is showing once the scene is built.
    panel->SetActive(true);
    made.panel = panel;
    SetBackground(panel, "bg_main", "particle_sparkle", 1.0f);

    Picture(Place(panel, "logo", Top, {0, 236}, {700, 234}), "logo");

    const BoxCatalogue& catalogue = BoxCatalogue::Shared();
    const BoxScriptableObjects* featured = nullptr;
    // The loop variable has to be a reference, since its address is kept. The first VexaBox found
    // wins; with none in the catalogue `featured` stays null and the whole block below is skipped.
    for (const BoxScriptableObjects& def : catalogue.boxes)
        if (!featured && def.PriceType == BoxScriptableObjects::PriceTypes::VexaBox) featured = &def;

    // The featured VexaBox, free for a watched video.
    if (featured) {
        vx::GameObject* hero = Place(panel, "featured", Top, {0, 470}, {1000, 700});
        // Created before the button so that the turning rays lie behind the box. At 900 they are
        // larger than the button's 500 and show all round it.
        vx::GameObject* rays = Place(hero, "rays", Center, {0, -60}, {900, 900});
        Picture(rays, "rays", {1, 1, 1, 0.85f});
        rays->Add<RotationAnimation>()->SetSpeed(6.0f);
        vx::Button* button = MakeButton(hero, {.name = "box_" + featured->name,
                                               .sprite = featured->Icon,
                                               .anchor = Center,
                                               .pos = {0, -70},
                                               .size = {500, 500}});
        button->gameObject()->Get<vx::Image>()->preserveAspect = true;
        made.boxes.push_back({AddBox(button, *featured),
                              OddsButton(hero, featured->name, Center, {250, -290}, 100), featured});
        Translated(Place(hero, "featured_title", Bottom, {0, -84}, {900, 80}), "box_" + featured->name,
                   kTitle * 0.75f, true, kGold);
        Translated(Place(hero, "featured_hint", Bottom, {0, -34}, {900, 52}), "featured_box_hint", kSmall,
                   false, kSoft);
    }

    // The boxes for sale, in a row.
    std::vector<const BoxScriptableObjects*> paid;
    // Compares addresses and not names, so exactly the featured entry is left out. With no
    // featured box the row takes the whole catalogue.
    for (const BoxScriptableObjects& def : catalogue.boxes)
        if (&def != featured) paid.push_back(&def);
    // The check also protects the arithmetic below: for an empty list, size() - 1 would wrap round
    // to a huge unsigned number.
    if (!paid.empty()) {
        vx::GameObject* row = Place(panel, "boxes", Top, {0, 1180}, {1060, 430});
        const float step = paid.size() > 3 ? 1060.f / static_cast<float>(paid.size()) : 345.f;
        // Centres the row on 0. Three cards use a step of 345 (330 plus a gap of 15) and stand at
        // -345, 0 and 345; two stand at -172.5 and 172.5; a single card stands at 0.
        const float first = -step * static_cast<float>(paid.size() - 1) / 2.f;
        for (size_t i = 0; i < paid.size(); ++i) {
            made.boxes.push_back(PaidBox(row, *paid[i], first + step * static_cast<float>(i)));
            // The scale is set on the card's own object, so its picture, name, price and odds
            // button shrink together.
            if (paid.size() > 3) made.boxes.back().box->gameObject()->rect().localScale = {0.9f, 0.9f, 1};
        }
    }

    vx::Button* shop = MakeButton(panel, {.name = "btn_Shop",
                                          .sprite = "btn_green",
                                          .anchor = Bottom,
                                          .pos = {-250, -110},
                                          .size = {450, 150},
                                          .captionKey = "menu_shop",
                                          .icon = "icon_shop"});
    OpenPanelOnClick(r, shop, "Shop");
    vx::Button* inventory = MakeButton(panel, {.name = "btn_Inventory",
                                               .sprite = "btn_purple",
                                               .anchor = Bottom,
                                               .pos = {250, -110},
                                               .size = {450, 150},
                                               .captionKey = "menu_inventory",
                                               .icon = "icon_inventory"});
    // The same name that BuildInventory gives its panel; the two have to stay equal.
    OpenPanelOnClick(r, inventory, "Inventory");
    vx::GameObject* inventoryObj = inventory->gameObject();
    // The collection's count in a capsule on the button's lower edge.
    vx::GameObject* count = Place(inventoryObj, "collection", Bottom, {0, 30}, {190, 60});
    Picture(count, "counter_bg");
    Picture(Place(count, "icon", Left, {-2, 0}, {60, 60}), "icon_user");
    made.collectionCount = Caption(Fill(count, "collection_count", 56, 2, 8, 4), "", kSmall, true, kSky);
    // The badge: a red dot with the number at the top right corner, shown while it is not 0.
    vx::GameObject* badge = made.upgradeBadge =
        Place(inventoryObj, "upgrade_badge", TopRight, {22, -22}, {84, 84});
    Picture(badge, "btn_round_red");
    // The "0" agrees with the badge being hidden at the start. The badge and its text are returned
    // separately because one is switched on and off while the other is rewritten.
    made.upgradeCount = Caption(Fill(badge, "count", 0, 0, 0, 6), "0", kBody, true);
    badge->SetActive(false);
    made.history = HistoryButton(panel);
    return made;
}

}  // namespace screens
