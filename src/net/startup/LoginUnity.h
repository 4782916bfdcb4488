#pragma once
// In "LoginScene": opens the terms-of-service popup at the first launch (until the terms were
// accepted once).
#include "engine/Component.h"

namespace game {

class LoginUnity : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace game
