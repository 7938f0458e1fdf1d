/*
 * Reports each null reference in its own log line, carrying on past the first so that one call
 * names them all; an owner without an object is logged as "?".
 */
#include "core/Wiring.h"

#include <string>

#include "core/GameLog.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

bool CheckWiring(const vx::Component& owner, std::string_view who, std::initializer_list<WiredRef> refs) {
    bool complete = true;
    for (const WiredRef& r : refs) {
        if (r.ref) continue;
        complete = false;
        const std::string where = owner.gameObject() ? owner.gameObject()->Path() : std::string("?");
        GameLogError(std::string(who) + " on " + where + ": no " + std::string(r.what));
    }
    return complete;
}
