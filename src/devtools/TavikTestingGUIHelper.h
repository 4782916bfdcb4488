#pragma once
// A test helper for scenes: reads the built-in configuration tables when it first becomes active,
// closes every open popup at once on Left Control, and kills every enemy on request.
#include "engine/Component.h"

namespace game {

class TavikTestingGUIHelper : public engine::Behaviour {
public:
    // Every enemy agent (of a team that fights the player) killed at once without battle points,
    // then every helicopter destroyed and taken off the mission manager's list.
    void KillAllAI();
    // Every object under the popup manager destroyed, and the popups off its list of open ones.
    static void DestroyAllPopups();

    void Awake() override;
    void Update() override;
};

}  // namespace game
