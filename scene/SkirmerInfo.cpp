/*
 * Builds the skirmer info panel from shared kit pieces: background, titled chrome, and an
 * empty-state message in the chrome's body.
 */
#include "scene/SkirmerInfo.h"

#include "scene/Kit.h"
#include "scene/Screen.h"

using namespace kit;

namespace authored {

SkirmerInfoScreen BuildSkirmerInfo(const Refs& r) {
    SkirmerInfoScreen made;
    made.panel = NewPanel(r, "Skirmer_infoPanel");
    SetBackground(made.panel, "bg_info", "particle_dot", 1.2f);
    PanelChrome chrome = BuildPanelChrome(r, made.panel, "title_info");
    EmptyState(chrome.body, "icon_user", "info_soon");
    return made;
}

}  // namespace authored
