#pragma once
// Camera companions: a Skybox gives its camera a sky material of its own (drawn when the camera
// clears to the skybox, in place of RenderSettings' sky); a FlareLayer lets the camera draw lens
// flares. Nothing is drawn: they keep the settings a camera's set-up copies from one to another.
//
// Scene files: Skybox {"material": "Materials/Sky"} (a resource path); FlareLayer has no fields.
#include "engine/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Skybox : public Behaviour {
public:
    Ref<Material> material;
};

class FlareLayer : public Behaviour {};

}  // namespace engine
