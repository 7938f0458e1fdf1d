/*
 * Builds what lies over the panels, all of it under r.overlayRoot: the side menu with its shade,
 * three pop-up windows and the toast. Menu and windows are handed back switched off, while the
 * toast stays on with transparent content. The side menu's buttons get no action here and are
 * returned for the caller to wire; the windows' buttons are bound on the spot, to GameManager or
 * to the window's own exit animation. For a window the returned object is its backdrop, so
 * switching that on shows the window inside it.
 */
#include "screens/Overlay.h"

#include "core/GameManager.h"
#include "core/TextTranslator.h"
#include "core/Toast.h"
#include "core/ToastPopClip.h"
#include "platform/ui/Animator.h"
#include "screens/Kit.h"
#include "shell/FadeInOnEnable.h"
#include "shell/WindowAnimation.h"
#include "shell/menuAnim.h"

using namespace kit;

namespace screens {

// The shade is made before the menu under the same root, which keeps it behind the menu. They are
// siblings, not parent and child, so switching one does not switch the other; menuAnim gets a
// pointer to the shade for that reason.
SideMenuView BuildSideMenu(const Refs& r) {
    SideMenuView made;
    // The shade dims the screen while the menu is out; tapping it closes the menu.
    vx::GameObject* shade = Fill(r.overlayRoot, "side_menu_shade", 0, 220, 0, 0);
    Picture(shade, "", {0.02f, 0.01f, 0.08f, 0.55f}, true);
    made.shade = shade->Add<vx::Button>();
    shade->SetActive(false);

    vx::GameObject* menu = r.scene->Create("side_menu", r.overlayRoot);
    menu->rect().anchorMin = {1, 0};
    menu->rect().anchorMax = {1, 1};
    menu->rect().pivot = {1, 0.5f};
    // With the anchors stretched from top to bottom, -220 makes the menu 220 shorter than the
    // screen, and the 110 shift below moves that gap to the top. The menu then starts where the
    // shade does.
    menu->rect().sizeDelta = {360, -220};
    // The pivot is the right edge, so x = 400 parks the 360 wide menu from 40 to 400 beyond the
    // screen's right edge.
    menu->rect().anchoredPosition = {400, 110};

    // Child 0: the sheet, reaching past the screen's right edge while the menu is out.
    vx::GameObject* sheet = r.scene->Create("sheet", menu);
    sheet->rect().anchorMin = {0, 0};
    sheet->rect().anchorMax = {0, 1};
    sheet->rect().pivot = {0, 0.5f};
    // The sheet starts 40 to the left of the menu, which puts its edge exactly on the screen's
    // edge while the menu is parked (40 - 40 = 0). With the menu at x = 0 it covers the last 400
    // units of the screen and has 200 to spare beyond, so an overshoot uncovers no gap.
    sheet->rect().anchoredPosition = {-40, 0};
    sheet->rect().sizeDelta = {600, 0};
    Picture(sheet, "side_menu_bg", {1, 1, 1, 0}, true);

    // Children 1 to 3: the menu buttons.
    made.settings = MakeButton(menu, {.name = "btn_Settings",
                                      .sprite = "btn_blue",
                                      .anchor = TopLeft,
                                      .pos = {270, 80},
                                      .size = {420, 140},
                                      .captionKey = "menu_settings",
                                      .icon = "icon_settings",
                                      .captionSize = kBody * 1.1f});
    // The creation order under the menu sets the child numbers: sheet 0, settings 1, bonuses 2,
    // quit 3, footer 4. Anything new belongs after these, or the numbers shift. The buttons are
    // 180 apart, 140 of height and a gap of 40.
    made.bonuses = MakeButton(menu, {.name = "btn_Bonuses",
                                     .sprite = "btn_gold",
                                     .anchor = TopLeft,
                                     .pos = {270, 260},
                                     .size = {420, 140},
                                     .captionKey = "menu_bonuses",
                                     .icon = "icon_bonuses",
                                     .captionSize = kBody * 1.1f});
    made.quit = MakeButton(menu, {.name = "btn_Quit",
                                  .sprite = "btn_red",
                                  .anchor = TopLeft,
                                  .pos = {270, 440},
                                  .size = {420, 140},
                                  .captionKey = "settings_quit",
                                  .icon = "icon_quit",
                                  .captionSize = kBody * 1.1f});

    // Below the buttons: the logo and the version, fading in with the sheet.
    vx::GameObject* footer = r.scene->Create("footer", menu);
    footer->rect().Place({0, 1}, {0, 1}, {10, -90}, {420, 200});
    // The footer is decoration, so it lets taps through to whatever lies under it.
    footer->Add<vx::CanvasGroup>()->blocksRaycasts = false;
    footer->Add<FadeInOnEnable>()->Set(0.2f, 0.5f);
    Picture(Place(footer, "logo", Top, {0, 0}, {420, 140}), "logo", {1, 1, 1, 0.85f});
    Translated(Place(footer, "version", Bottom, {0, 0}, {420, 60}), "version", kSmall, false, kSoft);

    auto* anim = menu->Add<menuAnim>();
    // The panel eases in with a little overshoot; the buttons pop in with a springy curve.
    anim->inType = vx::Curve({{0, 0, 0, 2.6f}, {0.7f, 1.04f, 0.2f, 0.2f}, {1, 1, 0, 0}});
    // The middle keys make the overshoot: the buttons reach 1.08 at 0.6 of the time and settle
    // back to 1, the panel goes only to 1.04 at 0.7. The way out is linear and has none.
    anim->btnType = vx::Curve({{0, 0, 0, 3.2f}, {0.6f, 1.08f, 0, 0}, {1, 1, 0, 0}});
    anim->outType = vx::Curve::Linear();
    anim->outAnim = vx::Curve::Linear();
    anim->shade = shade;
    menu->SetActive(false);
    made.menu = menu;
    return made;
}

namespace {

// A pop-up: a dimmed backdrop (the window's parent, switched off on close) holding the window.
vx::GameObject* ConfirmWindow(const Refs& r, const std::string& name, const std::string& titleKey,
                              const std::string& textKey, const std::string& yesKey,
                              std::function<void()> onYes) {
    // The backdrop fills the whole overlay root, unlike the side menu's shade, so it dims the top
    // 220 units as well.
    vx::GameObject* backdrop = Fill(r.overlayRoot, name);
    Picture(backdrop, "", {0.02f, 0.01f, 0.08f, 0.7f}, true);
    vx::GameObject* window = Place(backdrop, "window", Center, {0, -40}, {860, 700});
    window->Add<vx::CanvasGroup>();
    auto* anim = window->Add<WindowAnimation>();
    Picture(window, "window_frame", kWhite, true);
    Translated(Place(window, "title", Top, {0, 60}, {760, 100}), titleKey, kTitle * 0.75f, true, kGold);
    auto* text = Translated(Place(window, "text", Top, {0, 190}, {740, 220}), textKey, kBody, false, kWhite);
    // Translated returns the translator, so the text component is fetched from its object. Without
    // shrinking, the text keeps its size in every language, and a longer translation has to fit
    // the 740 by 220 box.
    text->gameObject()->Get<vx::Text>()->shrinkToFit = false;
    vx::Button* yes = MakeButton(window, {.name = "btn_yes",
                                          .sprite = "btn_red",
                                          .anchor = Bottom,
                                          .pos = {-190, -60},
                                          .size = {340, 130},
                                          .captionKey = yesKey});
    // Yes runs just the action passed in; the window is not closed here, so an action that leaves
    // the game running has to see to that itself.
    OnClick(yes, std::move(onYes));
    vx::Button* no = MakeButton(window, {.name = "btn_no",
                                         .sprite = "btn_grey",
                                         .anchor = Bottom,
                                         .pos = {190, -60},
                                         .size = {340, 130},
                                         .captionKey = "no"});
    // The animation sits on the window that holds this button, so the captured pointer lives as
    // long as the button does.
    OnClick(no, [anim] { anim->Exit(); });
    backdrop->SetActive(false);
    return backdrop;
}

// A notice: a dimmed backdrop holding a window with a title, a text and one button.
vx::GameObject* NoticeWindow(const Refs& r, const std::string& name, const std::string& titleKey,
                             const std::string& textKey, const std::string& buttonKey,
                             std::function<void()> onButton) {
    // Unlike ConfirmWindow this has no exit animation and no second button: once shown, the notice
    // offers nothing but its one action.
    vx::GameObject* backdrop = Fill(r.overlayRoot, name);
    Picture(backdrop, "", {0.02f, 0.01f, 0.08f, 0.85f}, true);
    vx::GameObject* window = Place(backdrop, "window", Center, {0, -40}, {860, 760});
    Picture(window, "window_frame", kWhite, true);
    Translated(Place(window, "title", Top, {0, 60}, {760, 100}), titleKey, kTitle * 0.75f, true, kGold);
    auto* text = Translated(Place(window, "text", Top, {0, 180}, {740, 340}), textKey, kBody, false, kWhite);
    text->gameObject()->Get<vx::Text>()->shrinkToFit = false;
    vx::Button* button = MakeButton(window, {.name = "btn_quit",
                                             .sprite = "btn_red",
                                             .anchor = Bottom,
                                             .pos = {0, -60},
                                             .size = {560, 130},
                                             .captionKey = buttonKey});
    OnClick(button, std::move(onButton));
    backdrop->SetActive(false);
    return backdrop;
}

}  // namespace

ConfirmWindows BuildWindows(const Refs& r) {
    // The click handlers outlive this call, so they copy the manager's pointer instead of holding
    // on to r. It has to be set in r before the windows are built.
    GameManager* gm = r.gameManager;
    ConfirmWindows made;
    made.reset =
        ConfirmWindow(r, "reset_window", "reset_title", "reset_text", "yes", [gm] { gm->ResetGame(); });
    made.quit = ConfirmWindow(r, "quit_window", "quit_title", "quit_text", "yes", [gm] { gm->QuitGame(); });
    made.unreadable = NoticeWindow(r, "unreadable_window", "save_unreadable_title", "save_unreadable_text",
                                   "settings_quit", [gm] { gm->QuitGame(); });
    return made;
}

ToastView BuildToast(const Refs& r) {
    vx::GameObject* toastObj = Place(r.overlayRoot, "toast", Bottom, {0, -360}, {900, 160});
    auto* toast = toastObj->Add<Toast>();
    auto* animator = toastObj->Add<vx::Animator>();
    animator->controller = std::make_unique<ToastPopClip>();
    vx::GameObject* content = Fill(toastObj, "content");
    auto* group = content->Add<vx::CanvasGroup>();
    // Transparency, not switching off, hides the idle toast: its object stays active, and so do
    // the Toast and Animator on it. Taps pass through the content even while it shows.
    group->alpha = 0;
    group->blocksRaycasts = false;
    Picture(content, "toast_bg");
    // Clear of the sparkles at the capsule's ends.
    vx::GameObject* message = Fill(content, "message", 80, 20, 80, 24);
    // The insets leave the text 740 by 116 of the 900 by 160 capsule. Toast gets the translator
    // rather than the plain text.
    toast->SetMessageText(Translated(message, "", kBody * 1.1f));
    return {.toast = toast};
}

}  // namespace screens
