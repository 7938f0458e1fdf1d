/*
 * Builds the debug panel under the overlay root and hands back pointers to its parts. Only opening
 * and closing are wired here: the corner button shows the dimmed holder, and the close button runs
 * the window's exit animation. The gift buttons come back without actions, and the drop column
 * comes back empty. The game scene attaches the gifts and fills the column afterwards, so
 * r.overlayRoot must be set before the call.
 */
#include "screens/Debug.h"

#include "platform/services/Services.h"
#include "platform/ui/LayoutGroups.h"
#include "screens/Kit.h"
#include "shell/WindowAnimation.h"

using namespace kit;

namespace screens {

DebugView BuildDebug(const Refs& r) {
    DebugView made;
    made.open = MakeButton(r.overlayRoot, {.name = "btn_debug",
                                           .sprite = "btn_round_red",
                                           .anchor = BottomLeft,
                                           .pos = {40, -40},
                                           .size = {120, 120},
                                           .icon = "icon_settings"});
    // The flag decides only whether this button shows. The panel is built either way, so the game
    // scene can wire the returned pointers in every run.
    made.open->gameObject()->SetActive(vx::Svc().debug);

    // Created after the corner button under the same parent, so the open panel is drawn over it.
    vx::GameObject* holder = made.panel = Fill(r.overlayRoot, "debug_panel");
    Picture(holder, "white_panel", {0.02f, 0.02f, 0.08f, 0.7f}, true);
    holder->SetActive(false);
    ShowOnClick(made.open, holder);

    // The window grows with what it holds: the three gifts, then the box drops' buttons.
    vx::GameObject* window = Place(holder, "window", Center, {0, 0}, {900, 0});
    window->Add<vx::CanvasGroup>();
    auto* anim = window->Add<WindowAnimation>();
    Picture(window, "window_frame", kWhite, true);
    auto* column = window->Add<vx::VerticalLayoutGroup>();
    column->spacing = 20;
    column->padding = {70, 40, 70, 70};
    window->Add<vx::ContentSizeFitter>();
    vx::GameObject* header = Place(window, "header", Top, {0, 0}, {760, 110});
    Translated(Fill(header, "title", 80, 0, 80, 0), "debug_title", kTitle * 0.8f, true, kGold);
    vx::Button* close = MakeButton(header, {.name = "btn_close",
                                            .sprite = "btn_round_red",
                                            .anchor = TopRight,
                                            .pos = {40, -10},
                                            .size = {100, 100},
                                            .icon = "icon_close"});
    OnClick(close, [anim] { anim->Exit(); });

    // No anchor or position is given because the window's column places the rows, so the order of
    // the calls below is the order on screen.
    auto action = [window](const std::string& name, const std::string& key, const std::string& sprite,
                           const std::string& icon) {
        return MakeButton(window, {.name = name,
                                   .sprite = sprite,
                                   .size = {760, 130},
                                   .captionKey = key,
                                   .icon = icon,
                                   .captionSize = kBody});
    };
    made.unlockAll = action("KnopkaChit", "debug_unlock_all", "btn_purple", "icon_inventory");
    made.coins = action("debug_coins", "debug_coins", "btn_gold", "icon_coin");
    made.powerPoints = action("debug_power_points", "debug_power_points", "btn_blue", "icon_powerpoint");
    Translated(Place(window, "drops_title", Top, {0, 0}, {760, 50}), "debug_drops", kSmall, false, kSoft);
    // Starts at zero height and gets its own fitter, since its buttons are added after this
    // function returns. Four buttons 110 high with gaps of 12 need 4 * 110 + 3 * 12 = 476.
    vx::GameObject* drops = made.drops = Place(window, "drop_buttons", Top, {0, 0}, {760, 0});
    auto* dropColumn = drops->Add<vx::VerticalLayoutGroup>();
    dropColumn->spacing = 12;
    drops->Add<vx::ContentSizeFitter>();
    return made;
}

}  // namespace screens
