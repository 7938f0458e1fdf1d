#pragma once
// The panel navigator as the save controller sees it: once the progress is loaded, the controller
// shows the name screen, or the main menu with the top bar, through it. The navigator lives in the
// shell above core; it registers as SaveGame::navigator when it wakes and leaves when it goes.
#include <string>

class PanelNavigator {
public:
    virtual void show_panel(const std::string& show_name) = 0;
    // Switches the top bar on; false when the navigator has no top bar to show.
    virtual bool ShowTopBar() = 0;

protected:
    ~PanelNavigator() = default;
};
