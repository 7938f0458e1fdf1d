#pragma once
// What the game knows it will show soon, told to whatever draws the frames, so that the pictures can
// be made before they are needed (the SDL backend makes them on worker threads and keeps them until
// Release). Nothing is shown or changed by a hint. Until a backend installs its own, the hints go to one
// that does nothing (headless runs, most tests).
//
//   vx::Hints().WillShow(*view);                   // a hidden view, as it looks once shown
//   vx::Hints().WillShowAs(*portrait, {"a", "b"});  // a picture in a view that may show any of these
//   vx::Hints().WillTurn(*rays);                   // a picture in a view that turns while shown
//   vx::Hints().Done(*burst);                      // that view is over: its pictures need not stay
//   vx::Hints().Release();                         // what was hinted is no longer needed ahead
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace vx {

class PictureHints {
public:
    virtual ~PictureHints() = default;
    // `view` (shown or not) will be shown soon: its pictures as they look once it is shown, its hidden
    // children left out.
    virtual void WillShow(GameObject& view) = 0;
    // The picture on `image` (an object with an Image, inside a view given to WillShow) will show one of
    // these sprites, each at the size the picture is drawn at.
    virtual void WillShowAs(GameObject& image, const std::vector<std::string>& sprites) = 0;
    // The pictures on `image` and under it turn while they are shown (inside a view given to WillShow;
    // best told first, as a turned picture may be made otherwise than a still one).
    virtual void WillTurn(GameObject& image) = 0;
    // `view` has been shown and will not be again before Release (a motion that has played out): what
    // was hinted for it and for the objects under it is kept by the usual rules again.
    virtual void Done(GameObject& view) = 0;
    // The pictures hinted so far are kept by the usual rules again.
    virtual void Release() = 0;
};

// The installed hint service (never null).
PictureHints& Hints();
// Installs `hints` (null puts back the one that does nothing); the caller keeps it alive while installed.
void SetPictureHints(PictureHints* hints);

}  // namespace vx
