#pragma once
// Scripted animation on the engine's legacy clip player: clips played on command with up to 25
// event lists fired by the clips (SimpleAnimationPlayer), a door's one-shot set of clips
// (AnimationTrigger), and the in-mission cut scene (CutSceneManager) that hides the player and the
// level logic, holds normal time and restores the mission afterwards.
#include <array>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Serialize.h"
#include "engine/anim/Animation.h"
#include "missionapi/Handle.h"
#include "missionapi/IHud.h"
#include "missionapi/ILevel.h"

namespace game {

class SimpleAnimationPlayer : public engine::Behaviour {
public:
    static constexpr int kTriggerLists = 25;

    engine::CallbackList TriggerList1, TriggerList2, TriggerList3, TriggerList4, TriggerList5, TriggerList6,
        TriggerList7, TriggerList8, TriggerList9, TriggerList10, TriggerList11, TriggerList12, TriggerList13,
        TriggerList14, TriggerList15, TriggerList16, TriggerList17, TriggerList18, TriggerList19,
        TriggerList20, TriggerList21, TriggerList22, TriggerList23, TriggerList24, TriggerList25;
    std::vector<std::string> ListAnimName;
    engine::Ref<engine::Animation> m_Anim;

    // The list of that number (1 to 25), or null.
    engine::CallbackList* TriggerList(int idx);
    static const std::array<engine::CallbackList SimpleAnimationPlayer::*, kTriggerLists>&
    TriggerListMembers();

    void Play();
    void PlayAnim1() { PlayAnim(0); }
    void PlayAnim2() { PlayAnim(1); }
    void PlayAnim3() { PlayAnim(2); }
    void PlayAnim4() { PlayAnim(3); }
    void PlayAnim5() { PlayAnim(4); }
    void Pause();
    void Resume();
    // Runs list idx (1 to 25); any other value runs nothing.
    void TriggerEvent(int idx);

    void Start() override;

private:
    void PlayAnim(std::size_t entry);
    bool HasAnim();
};

// One clip to play on a legacy clip player anywhere in the scene.
struct AnimationClip {
    engine::Ref<engine::Animation> Animation;
    std::string ClipName;
};

class AnimationTrigger : public engine::Behaviour, public IAnimationTrigger {
public:
    std::vector<AnimationClip> ListAnimationToTrigger;
    float Delay = 0;
    engine::CallbackList TriggerEvent;
    bool isTriggerAlready = false;

    bool IsTriggerAlready() const override { return isTriggerAlready; }
    // Plays every clip, then runs TriggerEvent after Delay; the caller checks IsTriggerAlready first.
    void StartTrigger() override;
};

class CutSceneManager : public engine::Behaviour, public ICutSceneManager {
public:
    bool PauseAtStart = false;
    std::vector<engine::Ref<engine::Animation>> ListDontHide;
    engine::Ref<engine::GameObject> FPSController;
    engine::Ref<engine::GameObject> GameDesign;
    engine::CallbackList OnStartCutSceneTrigger;
    engine::CallbackList OnFinishCutScene;
    std::vector<engine::Ref<engine::Animation>> AnimationList;
    bool shouldReactiveFPSController = true;
    bool doFinishEvents = false;
    bool isPlaying = true;

    void StartCutScene();
    void StopCutScene() override;
    void FinishCutScene();

    void Start() override;
    void Update() override;

private:
    void FillMissing();
    // The HUD root, remembered while it is hidden (a hidden object is not found by name).
    IGUIManager* Hud();
    Handle<IGUIManager> hud_;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::AnimationClip> {
    static bool Read(const json& j, game::AnimationClip& v, LoadContext& ctx);
    static void Write(const game::AnimationClip& v, json& j, SaveContext& ctx);
};
}  // namespace engine
