#pragma once
// The power-point presenter: shows power points given to one skirmer and credits them in the same call;
// it also runs the chooser in which the player picks the skirmer that receives an amount.
//
// The chooser (GETPower_point) lists one tile per unlocked skirmer, whatever its level, named by its
// catalogue index; a pick credits that skirmer through its tile's SkirmerSlot::GetPW, which clears the
// chooser and shows the power-point view. The chooser has a way out (its close button and the back
// key); however it is closed, its tiles are destroyed, so opening it again never gives a tile a second
// listener.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class TextTranslator;
struct Skirmer;

class powerPointsDropObj : public vx::Component {
public:
    vx::GameObject* powerPoint_obj = nullptr;         // the power-point view
    vx::GameObject* GETPower_point = nullptr;         // the chooser view
    vx::GameObject* GETPower_pointParent = nullptr;   // receives one tile per unlocked skirmer
    vx::GameObject* GETPower_pointContent = nullptr;  // the chooser's scrolled content
    vx::Image* Skirmer_awatar = nullptr;
    TextTranslator* skirmer_nameText = nullptr;
    vx::Text* powerPoint_value_Text = nullptr;
    vx::Text* powerPoints_numText = nullptr;
    vx::Slider* powerPoints_slider = nullptr;

    // Plays the power-point sound, shows the view, adds `value` points to the skirmer (no upper limit;
    // held at the 32-bit limits), fills portrait, name, amount and progress, and refreshes the
    // skirmer's inventory tile. Without a skirmer nothing is shown or credited (logged).
    void powerPointsDropGenerator(int value, Skirmer* skirmer);
    // Opens the chooser for an amount.
    void GetPowerPoints(int powerPointsNum);
    // The chooser's way out without a pick: its tiles go and the view closes.
    void CloseChooser();
    // Destroys the chooser's tiles (also when its view is switched off some other way).
    void ClearChooser();

protected:
    void Awake() override;
};
