#pragma once
// Authored references are checked once. A component calls CheckWiring in its Awake with each reference
// the scene must have given it; every missing one is named in one error line ("Toast on
// /Canvas/Overlay/toast: no Animator on its object"). From then on the component's operations do not
// test and report those references again: one that was missing is simply left out. The authored-scene
// test fails on any such line, so the game itself never runs with one missing.
//
//   void Toast::Awake() {
//       animator_ = gameObject()->Get<vx::Animator>();
//       CheckWiring(*this, "Toast", {{animator_, "Animator on its object"}});
//   }
//
// Checks are for what the scene builder authors. A singleton (absent until its owner exists) or an
// object behind a weak handle can really be missing at run time and keeps its guard where it is used.
#include <initializer_list>
#include <string_view>

namespace vx {
class Component;
}

struct WiredRef {
    const void* ref;        // null when the reference is missing
    std::string_view what;  // how the log line names it, after "no ": "Animator on its object"
};

// Logs "<who> on <object path>: no <what>" for each missing reference; true when none is missing.
bool CheckWiring(const vx::Component& owner, std::string_view who, std::initializer_list<WiredRef> refs);
