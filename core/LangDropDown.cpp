/*
 * Ties a dropdown to the stored language: waking shows the saved index, and a new pick is written
 * to the store before scene 0 is loaded again. An option's number is used directly as the place in
 * myLangs, so both lists must keep the same order.
 */
#include "core/LangDropDown.h"

#include <algorithm>

#include "core/GameLog.h"
#include "core/SaveGame.h"
#include "core/StoreKeys.h"
#include "core/Wiring.h"
#include "platform/engine/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/InputField.h"

void LangDropDown::Awake() {
    drp = gameObject()->Get<vx::Dropdown>();
    if (!CheckWiring(*this, "LangDropDown", {{drp, "Dropdown on its object"}})) return;
    const int stored = vx::Svc().store ? vx::Svc().store->GetInt(storekeys::kLanguageIndex, 0) : 0;
    // With three options last is 2, so a stored 5 shows option 2. With no options max keeps last
    // at 0, since clamp needs an upper bound that is not below the lower one.
    const int last = std::max(0, static_cast<int>(drp->options.size()) - 1);
    // Set silently and before the listener is added: showing the stored language must not count as
    // a choice, which would reload the scene.
    drp->SetValueWithoutNotify(std::clamp(stored, 0, last));
    drp->onValueChanged.AddListener([this](int i) { OnOptionChanged(i); }, gameObject());
}

void LangDropDown::OnOptionChanged(int i) {
    if (i < 0 || static_cast<size_t>(i) >= myLangs.size()) {
        GameLogError("LangDropDown: option " + std::to_string(i) + " has no language code; ignored");
        return;
    }
    index = i;
    const std::string& code = myLangs[static_cast<size_t>(i)];
    if (vx::KeyValueStore* store = vx::Svc().store) {
        std::vector<vx::KeyValueStore::Entry> batch = {{storekeys::kLanguageIndex, i},
                                                       {storekeys::kLanguage, code}};
        if (SavesProgress()) {
            if (SaveGame* saver = SaveGame::SSaveGame)
                batch.push_back({SaveGame::kKey, saver->RecordText()});
            else
                GameLogError("LangDropDown: no save controller; the language is stored without the progress");
        }
        store->SetMany(batch);
    }
    GameLogInfo("language changed to " + code);
    vx::Application::LoadScene(0);
}

void LangDropDown::ApplyLanguageChanges() {
    if (SaveGame* saver = SaveGame::SSaveGame) saver->SaveGameData();
    vx::Application::LoadScene(0);
}

void LangDropDown::OnDestroy() {
    if (drp) drp->onValueChanged.RemoveAllListeners();
}
