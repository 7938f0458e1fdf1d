#pragma once
// The language selector beside a Dropdown. When created it shows the stored "_language_index" and
// starts listening; choosing option i stores "_language_index" = i, "_language" = myLangs[i] and the
// save record (SaveGame) in one store transaction, so a kill at any moment leaves the code, the index
// and the progress agreeing; it logs "language changed to <code>" and loads the game afresh in that
// language.
#include <cstdint>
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

    // Writes the save record now (SaveGame::SaveGameData, when there is a save controller) and
    // reloads the scene.
    virtual void ApplyLanguageChanges();

protected:
    // Whether a language change writes the save record along with the language.
    virtual bool SavesProgress() const { return true; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnOptionChanged(int i);
};
