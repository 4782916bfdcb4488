#pragma once
// A behaviour that takes part in the drawing passes (nothing is drawn, but the passes run, so the
// game's per-camera preparation and immediate-mode drawing work as on the device). Derive from it
// instead of Behaviour and override what is needed:
//
//   * OnWillRenderObject(): a camera is about to draw a renderer of this object; Camera::current()
//     is that camera. Called once per camera render for every camera that draws the object: its
//     object has an enabled Renderer and its layer is in the camera's culling mask. Cameras render
//     at the end of every frame (after LateUpdate: the enabled cameras, by depth, then in the order
//     they were enabled), and whenever Camera::Render is called (also from inside this callback:
//     a camera rendering into a texture for a water surface, say).
//   * OnGUI(): the immediate-mode GUI pass (render/GUI.h), once per frame after the cameras.
//
// Both run for behaviours that are enabled on an active object. A callback that throws is logged
// and the pass goes on.
#include "engine/Component.h"

namespace engine {

class DrawBehaviour : public Behaviour {
public:
    DrawBehaviour();

    virtual void OnWillRenderObject() {}
    virtual void OnGUI() {}
};

}  // namespace engine
