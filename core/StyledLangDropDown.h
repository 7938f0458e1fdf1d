#pragma once
// The language selector over the styled dropdown: as LangDropDown, but a change only stores the
// language and reloads the scene; it writes no save record.
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace vx {
class Dropdown;
}

class StyledLangDropDown : public vx::Component {
  public:
    std::vector<std::string> myLangs;
    vx::Dropdown* drp = nullptr;
    int index = 0;

    // Reloads the scene.
    void ApplyLanguageChanges();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnOptionChanged(int i);
};
