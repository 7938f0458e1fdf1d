/*
 * Builds the shop panel and the trade confirmation window, and wires their buttons. BuildShop
 * loads the offers from the catalogue, then OfferRow filters them by currency, picks each card's
 * pile picture, place and badge, and hands it to OfferCard, whose click passes the offer to the
 * exchange. BuildTradeConfirm takes that same exchange, so it needs the component that BuildShop
 * puts on the panel. Its window is built complete, then hidden.
 */
#include "screens/Shop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameLog.h"
#include "core/TextTranslator.h"
#include "economy/ShopCatalogue.h"
#include "economy/TradeConfirm.h"
#include "economy/shop.h"
#include "platform/services/Services.h"
#include "screens/Kit.h"
#include "screens/Screen.h"
#include "shell/WindowAnimation.h"

using namespace kit;

namespace screens {

namespace {

// Cards stand 300 apart at full size, so a width of 280 leaves a gap of 20. A change to the height
// also moves what fits below: see the row positions in BuildShop.
constexpr float kCardW = 280, kCardH = 430;

// The 78-wide icon starts at 18 and ends at 96, which leaves 20 before the caption at 116.
void SectionTitle(vx::GameObject* body, const std::string& name, const std::string& icon,
                  const std::string& key, float y) {
    vx::GameObject* row = Place(body, name, Top, {0, y}, {860, 92});
    Picture(row, "white_panel", {1, 1, 1, 0.07f});
    Picture(Place(row, "icon", Left, {18, 0}, {78, 78}), icon);
    Translated(Place(row, "caption", Left, {116, 0}, {700, 80}), key, kButton, true, kGold, vx::HAlign::Left);
}

// Coins (or gems) received per unit paid; the best trade of a currency gets a "best value" badge.
double Rate(const shopElement_Scriptableobj& o) {
    // Dividing as doubles keeps fractions apart: 250 for 20 rates 12.5, not 12. A price of zero or
    // less rates 0 instead of dividing by it.
    return o.give > 0 ? double(o.get) / double(o.give) : 0;
}

// One offer card: the amount received over its pile, and a price plate (the price in the other
// currency, or a video sign and "Free").
void OfferCard(::shop* exchange, vx::GameObject* row, const shopElement_Scriptableobj& offer, float x,
               const std::string& pile, bool best) {
    // Here costType is the currency the player receives, not the one paid: a coin offer shows a
    // gem on its price plate, and a gem offer a coin.
    const bool coins = offer.costType == cost_Type::coin;
    vx::GameObject* card = Place(row, "offer_" + offer.name, Top, {x, 0}, {kCardW, kCardH});
    Picture(card, offer.advert ? "shop_card_video" : "shop_card", kWhite, true);
    auto* button = card->Add<vx::Button>();
    // Both handlers capture the offer by value, because the list it comes from is local to
    // OfferRow and is gone by the time of a click. The exchange is held as a plain pointer and
    // must outlive the button.
    if (offer.advert) {
        OnClick(button, [exchange, offer] { exchange->ADSExchanger(offer); });
    } else {
        OnClick(button, [exchange, offer] { exchange->Offer(offer); });
    }

    Caption(Place(card, "gives", Top, {0, 26}, {250, 74}), "+" + std::to_string(offer.get), kTitle * 0.8f,
            true, coins ? kGold : vx::Color{1, 0.72f, 0.98f, 1});
    Picture(Place(card, "pile", Top, {0, 98}, {172, 172}), pile);

    // The note starts at 270, just where the pile ends (98 + 172). A video offer never reaches the
    // badge branch, whatever `best` says.
    if (offer.advert) {
        Translated(Place(card, "note", Top, {0, 270}, {250, 40}), "shop_video_hint", kSmall, true, kSoft);
    } else if (best) {
        vx::GameObject* badge = Place(card, "best", TopRight, {22, -22}, {180, 64});
        badge->rect().localEuler.z = 12;
        Picture(badge, "btn_red");
        Translated(Fill(badge, "caption", 12, 4, 12, 12), "shop_best", kSmall);
    }

    vx::GameObject* price = Place(card, "costs", Bottom, {0, -22}, {244, 92});
    Picture(price, offer.advert ? "btn_gold" : "btn_green");
    const std::string icon = offer.advert ? "icon_video" : (coins ? "icon_gem" : "icon_coin");
    Picture(Place(price, "icon", Left, {14, -5}, {62, 62}), icon);
    vx::GameObject* text = Fill(price, "caption", 80, 6, 14, 16);
    if (offer.advert) {
        Translated(text, "shop_free", kBody);
    } else {
        Caption(text, std::to_string(offer.give), kButton * 0.9f);
    }
}

// The offers of one currency in a row of cards; the piles grow with the amount among them.
void OfferRow(::shop* exchange, vx::GameObject* body, const std::vector<shopElement_Scriptableobj>& offers,
              cost_Type currency, float y) {
    // The offers keep their catalogue order, which is also the order of the cards; only the
    // separate list of amounts below is sorted.
    std::vector<shopElement_Scriptableobj> mine;
    for (const auto& o : offers)
        if (o.costType == currency) mine.push_back(o);
    vx::GameObject* row =
        Place(body, currency == cost_Type::coin ? "coin_offers" : "gem_offers", Top, {0, y}, {900, kCardH});
    std::vector<int> byAmount(mine.size());
    for (size_t i = 0; i < mine.size(); ++i) byAmount[i] = mine[i].get;
    std::sort(byAmount.begin(), byAmount.end());
    const char* sizes[] = {"_s", "_m", "_l"};
    // Video offers count towards the pile sizes but not towards the best rate, since nothing is
    // paid for them.
    double bestRate = 0;
    int trades = 0;
    for (const auto& o : mine)
        if (!o.advert) {
            bestRate = std::max(bestRate, Rate(o));
            ++trades;
        }
    // Three to a row, centred; more than three shrink to fit the row.
    const float step = mine.size() <= 3 ? 300.f : 900.f / float(mine.size());
    // Four offers give a step of 225 and a scale of 0.75, so each card is drawn 210 wide and a gap
    // of 15 remains.
    const float scale = std::min(1.f, step / 300.f);
    for (size_t i = 0; i < mine.size(); ++i) {
        const auto& o = mine[i];
        // lower_bound finds the first equal amount, so offers with the same amount share a rank
        // and a pile.
        const size_t rank = std::lower_bound(byAmount.begin(), byAmount.end(), o.get) - byAmount.begin();
        // Spreads the ranks over the three sizes: three different amounts give 0, 1, 2 (small,
        // medium, large), four give 0, 0, 1, 2. A lone offer takes the medium pile, which also
        // avoids dividing by zero.
        const size_t pile = mine.size() <= 1 ? 1 : rank * 2 / (mine.size() - 1);
        const std::string sprite =
            std::string(currency == cost_Type::coin ? "coins" : "gems") + sizes[std::min<size_t>(pile, 2)];
        // Centres the row on 0: three cards stand at -300, 0 and 300, four at -337.5, -112.5,
        // 112.5 and 337.5.
        const float x = (float(i) - float(mine.size() - 1) / 2) * step;
        // The exact comparison of doubles works because both sides come from the same Rate call on
        // the same numbers. Trades that tie for the best rate each get the badge; a single trade
        // gets none, having nothing to beat.
        OfferCard(exchange, row, o, x, sprite, trades > 1 && !o.advert && Rate(o) == bestRate);
        // The card is taken as the row's last child, so this must run before another child is
        // added to the row.
        if (scale < 1) row->child(row->childCount() - 1)->rect().localScale = {scale, scale, 1};
    }
}

}  // namespace

ShopScreen BuildShop(const Refs& r) {
    ShopScreen made;
    made.panel = NewPanel(r, "Shop");
    SetBackground(made.panel, "bg_shop", "particle_coin", 0.8f);
    PanelChrome chrome = BuildPanelChrome(r, made.panel, "title_shop");
    made.shop = made.panel->Add<::shop>();

    // Without a resources service the list stays empty and the panel shows its empty state.
    // Problems are logged either way, and offers that did load are still shown.
    std::vector<shopElement_Scriptableobj> offers;
    std::vector<BonusDefinition> bonuses;
    std::vector<std::string> problems;
    if (vx::Resources* resources = vx::Svc().resources)
        ShopCatalogue::Load(*resources, offers, bonuses, problems);
    for (const std::string& p : problems) GameLogError(p);

    if (offers.empty()) {
        EmptyState(chrome.body, "icon_shop", "shop_empty", -140);
    } else {
        // The heights follow from each other: a title at 36 ends at 128, its cards run from 150 to
        // 580, and the gem section repeats this 576 lower. A currency without offers keeps its
        // title over an empty row.
        SectionTitle(chrome.body, "coins_title", "icon_coin", "shop_get_coins", 36);
        OfferRow(made.shop, chrome.body, offers, cost_Type::coin, 150);
        SectionTitle(chrome.body, "gems_title", "icon_gem", "shop_get_gems", 612);
        OfferRow(made.shop, chrome.body, offers, cost_Type::gem, 726);
    }
    // The wallet itself shows in the top bar, live; here, how the shop works.
    vx::Text* hint = Translated(Place(chrome.body, "shop_hint", Bottom, {0, -56}, {860, 120}), "shop_hint",
                                kSmall, false, kSoft)
                         ->gameObject()
                         ->Get<vx::Text>();
    hint->shrinkToFit = true;
    return made;
}

TradeConfirm* BuildTradeConfirm(const Refs& r, ::shop* exchange) {
    // The component sits on the overlay root, not on the window, so hiding the window leaves it
    // active.
    auto* confirm = r.overlayRoot->Add<TradeConfirm>();
    confirm->exchange = exchange;
    vx::GameObject* backdrop = Fill(r.overlayRoot, "confirm_window");
    Picture(backdrop, "", {0.02f, 0.01f, 0.08f, 0.7f}, true);
    vx::GameObject* window = Place(backdrop, "window", Center, {0, -40}, {860, 720});
    window->Add<vx::CanvasGroup>();
    confirm->frame = window->Add<WindowAnimation>();
    Picture(window, "window_frame", kWhite, true);
    Translated(Place(window, "title", Top, {0, 60}, {760, 100}), "trade_confirm_title", kTitle * 0.75f, true,
               kGold);

    // Two plates side by side: what goes out of the wallet, an arrow, what comes in.
    auto plate = [window](const std::string& name, const std::string& captionKey, float x, vx::Color tint) {
        // At x -215 and 215 the plates cover -380 to -50 and 50 to 380, leaving exactly the
        // arrow's width of 100 between them.
        vx::GameObject* p = Place(window, name, Top, {x, 190}, {330, 290});
        Picture(p, "white_panel", {1, 1, 1, 0.08f});
        Translated(Place(p, "caption", Top, {0, 14}, {310, 56}), captionKey, kSmall, true, kSoft);
        // The coin picture and the empty amount are only starting values; both widgets are handed
        // to the confirmation below.
        vx::Image* icon = Picture(Place(p, "icon", Top, {0, 76}, {120, 120}), "icon_coin");
        icon->preserveAspect = true;
        vx::Text* amount = Caption(Place(p, "amount", Bottom, {0, -16}, {310, 74}), "", kButton, true, tint);
        return std::pair{icon, amount};
    };
    auto [giveIcon, giveAmount] = plate("gives", "trade_confirm_give", -215, vx::Color{1, 0.45f, 0.5f, 1});
    auto [getIcon, getAmount] = plate("gets", "trade_confirm_get", 215, kGold);
    Caption(Place(window, "arrow", Top, {0, 290}, {100, 100}), "→", kTitle, true, kWhite);
    confirm->giveIcon = giveIcon;
    confirm->giveAmount = giveAmount;
    confirm->getIcon = getIcon;
    confirm->getAmount = getAmount;

    vx::Button* yes = MakeButton(window, {.name = "btn_confirm",
                                          .sprite = "btn_green",
                                          .anchor = Bottom,
                                          .pos = {-190, -60},
                                          .size = {340, 130},
                                          .captionKey = "confirm"});
    OnClick(yes, [confirm] { confirm->Confirm(); });
    vx::Button* no = MakeButton(window, {.name = "btn_cancel",
                                         .sprite = "btn_grey",
                                         .anchor = Bottom,
                                         .pos = {190, -60},
                                         .size = {340, 130},
                                         .captionKey = "cancel"});
    OnClick(no, [confirm] { confirm->Cancel(); });
    // Only the backdrop is switched off: the frame, plates and buttons are its descendants and
    // hide with it.
    backdrop->SetActive(false);
    confirm->window = backdrop;
    return confirm;
}

}  // namespace screens
