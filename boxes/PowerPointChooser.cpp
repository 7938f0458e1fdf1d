/*
 * Passes the view's disable event on to the presenter's tile cleanup.
 */
#include "boxes/PowerPointChooser.h"

#include "boxes/powerPointsDropObj.h"

void PowerPointChooser::OnDisable() {
    if (presenter) presenter->ClearChooser();
}
