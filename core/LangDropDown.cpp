#include "core/LangDropDown.h"

#include <algorithm>

#include "core/GameLog.h"
#include "platform/engine/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/InputField.h"

std::function<void()> LangDropDown::saveBeforeReload;

void LangDropDown::Awake() {
    drp = gameObject()->Get<vx::Dropdown>();
    if (!drp) {
        GameLogError("LangDropDown on " + gameObject()->Path() + ": the object has no Dropdown");
        return;
    }
    const int stored = vx::Svc().store ? vx::Svc().store->GetInt("_language_index", 0) : 0;
    const int last = std::max(0, static_cast<int>(drp->options.size()) - 1);
    drp->SetValueWithoutNotify(std::clamp(stored, 0, last));
    drp->onValueChanged.AddListener([this](int i) { OnOptionChanged(i); }, gameObject());
}

void LangDropDown::OnOptionChanged(int i) {
    if (i < 0 || static_cast<size_t>(i) >= myLangs.size()) {
        GameLogError("LangDropDown: option " + std::to_string(i) + " has no language code; ignored");
        return;
    }
    index = i;
    if (vx::KeyValueStore* store = vx::Svc().store) {
        store->SetInt("_language_index", i);
        store->SetString("_language", myLangs[static_cast<size_t>(i)]);
    }
    GameLogInfo("language changed to " + myLangs[static_cast<size_t>(i)]);
    ApplyLanguageChanges();
}

void LangDropDown::ApplyLanguageChanges() {
    if (saveBeforeReload) saveBeforeReload();
    vx::Application::LoadScene(0);
}

void LangDropDown::OnDestroy() {
    if (drp) drp->onValueChanged.RemoveAllListeners();
}
