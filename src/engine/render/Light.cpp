/*
 * Registers Light with the serializer as a Behaviour and ties each setting to a key spelled like
 * its member, so renaming a key changes which data it matches.
 */
#include "engine/render/Light.h"

#include "engine/Serialize.h"

namespace engine {

TAVIK_REGISTER(Light, Behaviour) {
    c.Field("type", &Light::type);
    c.Field("intensity", &Light::intensity);
    c.Field("color", &Light::color);
    c.Field("range", &Light::range);
    c.Field("spotAngle", &Light::spotAngle);
    c.Field("shadows", &Light::shadows);
    c.Field("shadowStrength", &Light::shadowStrength);
    c.Field("bounceIntensity", &Light::bounceIntensity);
    c.Field("cullingMask", &Light::cullingMask);
    c.Field("renderMode", &Light::renderMode);
}

}  // namespace engine
