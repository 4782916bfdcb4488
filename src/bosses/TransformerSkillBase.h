#pragma once
// The base of the transformer boss's skills: the running flag, the start and stop callbacks, and
// the five operations each skill may override (its set-up, activation, deactivation, its action,
// and its step, which the engine runs every frame on every skill, running or not).
#include "engine/Component.h"
#include "engine/Events.h"

namespace game {

class TransformerSkillBase : public engine::Behaviour {
public:
    engine::CallbackList StartSkillEventDelegates;  // run when the skill starts
    engine::CallbackList StopSkillEventDelegates;   // run whenever it is deactivated

    // The skill is running; a combo starts only skills that are not.
    bool IsActive() const { return Active; }

    virtual void init();
    virtual void SetActive();
    virtual void DeActive();
    virtual void DoAction();

    // Every concrete skill sets itself up on its first frame.
    void Start() override { init(); }

protected:
    bool Active = false;
};

}  // namespace game
