#pragma once
// The language selector beside a Dropdown. When created it shows the stored "_language_index" and
// starts listening; choosing option i stores "_language_index" = i and "_language" = myLangs[i], logs
// "language changed to <code>", writes the save record and loads the game afresh in that language.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace vx {
class Dropdown;
}

class LangDropDown : public vx::Component {
public:
    // Language codes in the order of the dropdown's options: 0 is "en", 1 is "ru".
    std::vector<std::string> myLangs;
    vx::Dropdown* drp = nullptr;
    int index = 0;

    // Writes the save record now (when the hook is set) and reloads the scene.
    virtual void ApplyLanguageChanges();

    // How the selector writes the save record before the reload: the save controller sets this to
    // its SaveGameData (and clears it when it goes). Empty: nothing is saved.
    static std::function<void()> saveBeforeReload;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnOptionChanged(int i);
};
