#include "shell/ViewManager.h"

#include <array>
#include <string_view>

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "core/Wiring.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "shell/SfxManager.h"
#include "shell/WindowAnimation.h"
#include "shell/menu_btn.h"

ViewManager* ViewManager::SViewManager = nullptr;

namespace {

struct PanelRow {
    std::string_view name;
    PanelEntry activated;   // entry switched on
    PanelEntry recorded;    // entry remembered as the panel shown
    std::string_view back;  // where Back leads; empty: nowhere further
};

// The panel table: the names show_panel knows, one row each. "Bonuses" is switched on as its own entry
// but recorded as the Settings entry, so Back and Home hide the settings panel that holds it. Any other
// name (the box opening's "BoxOpen") only changes showName.
using enum PanelEntry;
constexpr auto kPanelTable = std::to_array<PanelRow>({
    {"Login", Login, Login, ""},
    {"Main_menu", MainMenu, MainMenu, ""},
    {"Shop", Shop, Shop, "Main_menu"},
    {"Inventory", Inventory, Inventory, "Main_menu"},
    {"Skirmer_infoPanel", SkirmerInfo, SkirmerInfo, "Inventory"},
    {"Settings", SettingsPanel, SettingsPanel, "Main_menu"},
    {"Bonuses", Bonuses, SettingsPanel, "Main_menu"},
});

const PanelRow* FindRow(const std::string& name) {
    for (const PanelRow& row : kPanelTable)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace

void ViewManager::AddBackButton(vx::Button* back) {
    if (back)
        backButtons_.emplace_back(back);
    else
        GameLogError("ViewManager.AddBackButton: no button given");
}

vx::Button* ViewManager::ActiveBackButton(vx::GameObject* panel) const {
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    for (const vx::Weak<vx::Button>& weak : backButtons_) {
        vx::Button* back = weak.get();
        if (!back || !back->gameObject()->activeInHierarchy()) continue;
        for (vx::GameObject* obj = back->gameObject(); obj; obj = obj->parent())
            if (obj == panel) return back;
    }
    return nullptr;
}

bool ViewManager::IsPanelName(const std::string& name) {
    return FindRow(name) != nullptr;
}

void ViewManager::Awake() {
    SViewManager = this;
    SaveGame::navigator = this;
    if (vx::Engine* engine = vx::Engine::Current())
        engine->events().onKey.AddListener([this](const std::string& key) { OnKey(key); }, gameObject());
    else
        GameLogError("ViewManager: no engine is running; the back key is not handled");

    // The panel list is checked here once: a short list is named and padded, so no entry is ever read
    // outside it, and each entry the table shows or records is named when it is empty.
    if (panels.size() < kPanelEntryCount) {
        GameLogError("ViewManager on " + gameObject()->Path() + ": panels has " +
                     std::to_string(panels.size()) + " entries, not " + std::to_string(kPanelEntryCount) +
                     "; the missing ones show nothing");
        panels.resize(kPanelEntryCount, nullptr);
    }
    std::array<bool, kPanelEntryCount> named{};
    for (const PanelRow& row : kPanelTable)
        for (PanelEntry entry : {row.activated, row.recorded}) {
            const size_t i = Index(entry);
            if (named[i]) continue;
            named[i] = true;
            const std::string what =
                "panel in entry " + std::to_string(i) + " (" + std::string(row.name) + ")";
            CheckWiring(*this, "ViewManager", {{panels[i], what}});
        }
}

void ViewManager::OnDestroy() {
    if (SViewManager != this) return;
    SViewManager = nullptr;
    SaveGame::navigator = nullptr;
}

vx::GameObject* ViewManager::Entry(PanelEntry entry) const {
    return Index(entry) < panels.size() ? panels[Index(entry)] : nullptr;
}

void ViewManager::show_panel(const std::string& show_name) {
    showName = show_name;

    GameManager* gm = GameManager::SGameManager;
    if (!gm)
        GameLogError("ViewManager.show_panel: no game manager; the side menu is left as it is");
    else if (gm->Menu_btn && gm->Menu_btn->isOpen())
        gm->menuBtn();

    const PanelRow* row = FindRow(show_name);
    if (!row) return;  // not a panel of the table: only the name is remembered
    // An entry named missing when the navigator woke shows nothing; it is still recorded (as none), so
    // Back never hides a stale panel.
    if (vx::GameObject* panel = Entry(row->activated)) panel->SetActive(true);
    panelShowAtMoment = Entry(row->recorded);
}

void ViewManager::SwitchPanel(const std::string& show_name) {
    if (panelShowAtMoment) onClosePanel(panelShowAtMoment);
    show_panel(show_name);
}

void ViewManager::BtnGoBack() {
    SfxManager::PlaySlot(&SfxManager::ButtonGoBack, "ButtonGoBack");
    if (panelShowAtMoment) panelShowAtMoment->SetActive(false);
    const PanelRow* row = FindRow(showName);
    if (row && !row->back.empty()) show_panel(std::string(row->back));
}

void ViewManager::BtnGoHome() {
    SfxManager::PlaySlot(&SfxManager::ToastSound, "ToastSound");
    if (panelShowAtMoment) panelShowAtMoment->SetActive(false);
    show_panel("Main_menu");
}

void ViewManager::onClosePanel(vx::GameObject* panel) {
    if (panel)
        panel->SetActive(false);
    else
        GameLogError("ViewManager.onClosePanel: no panel given");
}

void ViewManager::onOpenPanel(vx::GameObject* panel) {
    if (panel)
        panel->SetActive(true);
    else
        GameLogError("ViewManager.onOpenPanel: no panel given");
}

void ViewManager::open_url(const std::string& url) {
    if (vx::UrlOpener* urls = vx::Svc().urls)
        urls->Open(url);
    else
        GameLogError("ViewManager.open_url: no URL opener; " + vx::QuoteForLog(url) + " is not opened");
}

void ViewManager::OnKey(const std::string& key) {
    if (key == "Escape" && isActiveAndEnabled()) OnBackKey();
}

void ViewManager::OnBackKey() {
    // A full-screen advert takes the back key itself, and a covering panel ends by itself: nothing
    // under either may change or open a window.
    if (vx::Svc().adverts && vx::Svc().adverts->IsShowing()) return;
    for (vx::GameObject* panel : coveringPanels)
        if (panel && panel->activeInHierarchy()) return;
    // An open option list closes first, as a tap beside it would.
    for (vx::GameObject* obj : scene().AllObjects()) {
        auto* dropdown = obj->Get<vx::Dropdown>();
        if (dropdown && dropdown->isOpen()) {
            dropdown->Hide();
            return;
        }
    }
    if (WindowAnimation* window = WindowAnimation::Topmost(*scene().root())) {
        window->Exit();  // a window already closing swallows the key
        return;
    }
    // An open side menu closes first, as tapping beside it would.
    GameManager* gm = GameManager::SGameManager;
    if (gm && gm->Menu_btn && gm->Menu_btn->isOpen()) {
        gm->menuBtn();
        return;
    }
    if (const PanelRow* row = FindRow(showName)) {
        // The entry switched on for the name first (Bonuses sits inside Settings), then the recorded one.
        vx::Button* back = ActiveBackButton(Entry(row->activated));
        if (!back) back = ActiveBackButton(panelShowAtMoment);
        if (back) {
            back->Click();
            return;
        }
    }
    if (showName == "Main_menu") {
        if (quitConfirm)
            quitConfirm->SetActive(true);
        else
            GameLogError("ViewManager: no quit confirmation is wired; the back key does nothing");
    }
}

bool ViewManager::ShowTopBar() {
    vx::GameObject* bar = Entry(PanelEntry::TopBar);
    if (!bar) return false;
    bar->SetActive(true);
    return true;
}
