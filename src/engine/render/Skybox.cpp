/*
 * Registers both camera companions; only the sky material is a field.
 */
#include "engine/render/Skybox.h"

#include "engine/Serialize.h"

namespace engine {

TAVIK_REGISTER(Skybox, Behaviour) { c.Field("material", &Skybox::material); }

TAVIK_REGISTER(FlareLayer, Behaviour) {}

}  // namespace engine
