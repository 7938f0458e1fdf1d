/*
 * Keeps one global pointer to the current hint receiver, starting at a do-nothing object, so hints
 * can be given before any backend installs itself.
 */
#include "platform/engine/PictureHints.h"

namespace vx {

namespace {

class NoHints final : public PictureHints {
public:
    void WillShow(GameObject&) override {}
    void WillShowAs(GameObject&, const std::vector<std::string>&) override {}
    void WillTurn(GameObject&) override {}
    void Done(GameObject&) override {}
    void Release() override {}
};

NoHints gNoHints;
PictureHints* gHints = &gNoHints;

}  // namespace

PictureHints& Hints() {
    return *gHints;
}

void SetPictureHints(PictureHints* hints) {
    // Hints() dereferences gHints unchecked, so a null must be swapped for gNoHints here.
    gHints = hints ? hints : &gNoHints;
}

}  // namespace vx
