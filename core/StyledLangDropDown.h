#pragma once
// The language selector over the styled dropdown: as LangDropDown, but a change only stores the
// language and reloads the scene; it writes no save record.
#include "core/LangDropDown.h"

class StyledLangDropDown : public LangDropDown {
public:
    // Reloads the scene.
    void ApplyLanguageChanges() override;

protected:
    bool SavesProgress() const override { return false; }
};
