/*
 * Answers a language change by loading scene 0, whichever scene is current.
 */
#include "core/StyledLangDropDown.h"

#include "platform/engine/Application.h"

void StyledLangDropDown::ApplyLanguageChanges() {
    vx::Application::LoadScene(0);
}
