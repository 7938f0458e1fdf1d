#pragma once
// The hub of the game: publishes itself, holds the wallet, the top-bar texts, the toast and the scene
// references other components reach through it.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"

// Callers reach the wallet and the toast through SGameManager, so both come with this header.
#include "core/Player.h"
#include "core/Toast.h"

// The side menu's button and slide live in the shell above core; the manager knows them by what it
// asks of them (core/SideMenu.h).
#include "core/SideMenu.h"

class GameManager : public vx::Component {
public:
    Player* player = nullptr;
    SideMenuButton* Menu_btn = nullptr;  // the top bar's menu_btn
    Toast* toast = nullptr;
    vx::Text* coinValue = nullptr;
    vx::Text* gemValue = nullptr;
    std::vector<vx::GameObject*> panels;  // by PanelSlot; the side menu carries the slide (menuAnim)
    vx::GameObject* OpenBoxPanel = nullptr;
    vx::Text* PlayerName_text = nullptr;
    vx::Image* background_img = nullptr;
    vx::ParticleSystem* particle_bg = nullptr;

    // The one game manager: set when it is created (the last one created wins), cleared when it goes.
    static GameManager* SGameManager;
    // The entries of `panels`, by name: the scene builder puts each panel in its own. Only the side
    // menu's is read by an operation.
    enum class PanelSlot : size_t { Login, MainMenu, SideMenu, TopBar, Count };
    static constexpr size_t Slot(PanelSlot slot) { return static_cast<size_t>(slot); }
    // The entry of `panels` that holds the side menu.
    static constexpr size_t kSideMenuEntry = static_cast<size_t>(PanelSlot::SideMenu);
    // The side menu (panels[kSideMenuEntry]); null when the list has none.
    vx::GameObject* SideMenu() const;
    // Checked when the manager wakes, each missing one named once: the player, and the side menu with
    // its menuAnim when Menu_btn is wired. The top-bar texts, the toast and the shared background are
    // left out of a scene that has none (a refresh or a look change then skips them).

    // A compact amount for the top bar: up to 9999 as it is, 10000..99999 as "12.3K" (the tenth rounded
    // half up, a zero tenth left out), above that the thousands of the amount followed by "K"
    // (so ten million and up carry "KK"). Negative amounts are written in full.
    static std::string FormatNumber(int num);
    // Writes the wallet into the top-bar texts.
    void RefreshGameValue();
    // The reset-progress button: forgets the save record and the other keys of progress
    // (storekeys::kClearedByReset), and loads the game afresh.
    void ResetGame();
    // The quit button.
    void QuitGame();
    // Brings a scrolled list back to its start.
    static void contentpos0(vx::GameObject* content);
    // Closes the side menu.
    void menuBtn();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
