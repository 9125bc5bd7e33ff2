/*
 * Makes the overlay findable through MC from the moment it awakes.
 */
#include "ui/OverlayController.h"

#include "framework/MC.h"

namespace cubeshot {

void OverlayController::Awake() {
    MC::Instance().Add<OverlayController>(this, SetMode::Force);
}

}  // namespace cubeshot
