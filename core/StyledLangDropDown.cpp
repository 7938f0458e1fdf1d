#include "core/StyledLangDropDown.h"

#include "platform/scene/Application.h"

void StyledLangDropDown::ApplyLanguageChanges() {
    vx::Application::LoadScene(0);
}
