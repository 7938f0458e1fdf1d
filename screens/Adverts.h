#pragma once
// What the advert manager shows around an advert: the waiting panel "AdsInitializePanel" (it covers the
// game while an advert is being prepared) and the notice "ToastADS" (an advert is coming), both in the
// overlay under the toast; and, when the game runs on its own local advert network, the advert's
// full-screen view over everything ("AdvertLayer", see platform/ads/AdvertOverlay.h).
#include "screens/Refs.h"

namespace vx {
class AdvertOverlay;
}

namespace screens {

struct AdvertWaiting {
    vx::GameObject* panel = nullptr;   // AdsInitializePanel
    vx::GameObject* notice = nullptr;  // ToastADS
};

// The waiting panel and the notice, switched off, as children of the overlay root.
AdvertWaiting BuildAdvertWaiting(const Refs& r);
// The advert's view as the last child of the canvas, when vx::Svc().adverts is the local advert
// network; null otherwise (another advert service draws its adverts itself).
vx::AdvertOverlay* BuildAdvertLayer(const Refs& r);

}  // namespace screens
