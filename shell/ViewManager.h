#pragma once
// The panel navigator: shows panels by name, remembers the last one shown, carries the Back and Home
// rules, and answers the back key (Escape).
//
// The panel table (kPanelTable in ViewManager.cpp) gives each panel name the entry switched on, the
// entry recorded as shown and where Back leads; the entries are named in shell/PanelEntry.h. Any other
// name (the box opening's "BoxOpen") only changes showName.
#include <string>
#include <vector>

#include "core/PanelNavigator.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Weak.h"
#include "platform/ui/Button.h"
#include "shell/PanelEntry.h"

// Registered as the save controller's navigator (SaveGame::navigator) while it holds SViewManager.
class ViewManager : public vx::Component, public PanelNavigator {
public:
    // Authored: the top-level panels, kPanelEntryCount of them, addressed by PanelEntry. Checked when the
    // navigator wakes: a short list is padded with empty entries, and each empty entry that the table
    // shows or records is named in the log (showing it then shows nothing).
    std::vector<vx::GameObject*> panels;
    // The one navigator: set when it is created, cleared when it goes.
    static ViewManager* SViewManager;
    // The group switched on by the last activated ViewSetter (its starting content is authored).
    std::vector<vx::GameObject*> panelON;
    // The panel recorded by the last show_panel of a table name (authored starting value).
    vx::GameObject* panelShowAtMoment = nullptr;
    // The name given to the last show_panel, in the table or not (authored starting value).
    std::string showName;
    // Authored: the quit confirmation window the back key opens on the main menu.
    vx::GameObject* quitConfirm = nullptr;
    // Authored: panels that cover the whole game while they show (the wait before an advert). Nothing
    // beneath one may change or open a window, so while one shows the back key does nothing.
    std::vector<vx::GameObject*> coveringPanels;

    void show_panel(const std::string& show_name) override;
    // Switches on the top bar (panel entry TopBar); false when the list has none there.
    bool ShowTopBar() override;
    // A button that leaves the shown screen for another one: switches off the panel recorded as shown
    // (so the one that opens sets its own background), then show_panel(show_name).
    void SwitchPanel(const std::string& show_name);
    void BtnGoBack();
    void BtnGoHome();
    void onClosePanel(vx::GameObject* panel);
    void onOpenPanel(vx::GameObject* panel);
    void open_url(const std::string& url);

    // The back key: nothing while a full-screen advert or a covering panel shows; else closes the
    // topmost pop-up window; else presses the shown panel's Back button (one added by AddBackButton, at
    // or below the panel, showing); else, on the main menu, opens the quit confirmation; else does
    // nothing.
    void OnBackKey();
    // A panel's Back button, added by the chrome that makes it, for the back key to press. A button
    // that goes away is forgotten.
    void AddBackButton(vx::Button* back);

    // The panel table, for callers that need to know whether a name is a panel of it.
    static bool IsPanelName(const std::string& name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The panel in an entry; null for an empty one.
    vx::GameObject* Entry(PanelEntry entry) const;
    // The first added Back button that shows and sits at or below `panel`; null when none does.
    vx::Button* ActiveBackButton(vx::GameObject* panel) const;
    void OnKey(const std::string& key);

    std::vector<vx::Weak<vx::Button>> backButtons_;
};
