/*
 * Plays clips through the engine's Animation component and runs designer callback lists around
 * them. SimpleAnimationPlayer drives the component on its own object, and AnimationTrigger starts
 * clips on other objects, then a delayed list. CutSceneManager collects the Animations below it in
 * Start, then hides the player, the level logic and the HUD while they play. Its start, stop and
 * finish methods share isPlaying and the references gathered in Start, through which hidden
 * objects are found again.
 */
#include "mission/level/AnimationPlayers.h"

#include <algorithm>

#include "engine/Time.h"
#include "foundation/UlqDebug.h"
#include "mission/level/LevelScript.h"
#include "missionapi/Directory.h"
#include "missionapi/IPlayer.h"

namespace game {

using namespace engine;

// ---- SimpleAnimationPlayer

const std::array<CallbackList SimpleAnimationPlayer::*, SimpleAnimationPlayer::kTriggerLists>&
SimpleAnimationPlayer::TriggerListMembers() {
    using S = SimpleAnimationPlayer;
    // The order matters: slot i holds TriggerList(i + 1), and both the lookup by number and the
    // registered field names rely on it.
    static const std::array<CallbackList S::*, kTriggerLists> members = {
        &S::TriggerList1,  &S::TriggerList2,  &S::TriggerList3,  &S::TriggerList4,  &S::TriggerList5,
        &S::TriggerList6,  &S::TriggerList7,  &S::TriggerList8,  &S::TriggerList9,  &S::TriggerList10,
        &S::TriggerList11, &S::TriggerList12, &S::TriggerList13, &S::TriggerList14, &S::TriggerList15,
        &S::TriggerList16, &S::TriggerList17, &S::TriggerList18, &S::TriggerList19, &S::TriggerList20,
        &S::TriggerList21, &S::TriggerList22, &S::TriggerList23, &S::TriggerList24, &S::TriggerList25};
    return members;
}

// Numbers start at 1: 1 reads slot 0 and 25 reads slot 24, while 0 and 26 give null, which
// TriggerEvent ignores.
CallbackList* SimpleAnimationPlayer::TriggerList(int idx) {
    if (idx < 1 || idx > kTriggerLists) return nullptr;
    return &(this->*TriggerListMembers()[static_cast<std::size_t>(idx - 1)]);
}

void SimpleAnimationPlayer::Start() {
    m_Anim = GetComponent<Animation>();
}

bool SimpleAnimationPlayer::HasAnim() {
    // Looks again when the reference is empty, so a call that comes before Start, or after the
    // component was replaced, still works.
    if (!m_Anim) m_Anim = GetComponent<Animation>();
    if (m_Anim) return true;
    UlqDebug::LogWarning("SimpleAnimationPlayer on '" + gameObject()->name() + "' has no clip player");
    return false;
}

void SimpleAnimationPlayer::Play() {
    if (HasAnim()) m_Anim->Play();
}

void SimpleAnimationPlayer::PlayAnim(std::size_t entry) {
    // The entry counts from 0 and is checked against the designer's list before it is used.
    if (!level::IndexInList(entry, ListAnimName.size(), "SimpleAnimationPlayer", "ListAnimName")) return;
    if (HasAnim()) m_Anim->Play(ListAnimName[entry]);
}

// Zero speed freezes each clip where it stands, so Resume goes on from there, which stopping the
// clips would not allow.
void SimpleAnimationPlayer::Pause() {
    if (!HasAnim()) return;
    for (const AnimationClipDef& clip : m_Anim->clips)
        if (AnimationState* s = m_Anim->GetState(clip.name)) s->speed = 0;
}

void SimpleAnimationPlayer::Resume() {
    if (!HasAnim()) return;
    // The speed becomes 1 whatever it was before Pause: a clip that ran at 2 goes on at 1.
    for (const AnimationClipDef& clip : m_Anim->clips)
        if (AnimationState* s = m_Anim->GetState(clip.name)) s->speed = 1;
}

void SimpleAnimationPlayer::TriggerEvent(int idx) {
    if (CallbackList* list = TriggerList(idx)) list->Execute();
}

// ---- AnimationTrigger

void AnimationTrigger::StartTrigger() {
    for (const AnimationClip& clip : ListAnimationToTrigger) {
        if (clip.Animation)
            clip.Animation->Play(clip.ClipName);
        else
            UlqDebug::LogWarning("AnimationTrigger: an entry has no clip player, skipped");
    }
    // The coroutine gets the address of this component's own list, so that list has to outlive the
    // delay.
    if (!TriggerEvent.empty()) StartCoroutine(level::RunListAfter(Delay, &TriggerEvent));
    // Only a record for others to read; a second call plays the clips and runs the list again.
    isTriggerAlready = true;
}

// ---- CutSceneManager

IGUIManager* CutSceneManager::Hud() {
    // Keeps the last HUD seen, so that StopCutScene can reach the one StartCutScene switched off
    // even if Instance() answers null by then.
    if (IGUIManager* gui = IGUIManager::Instance()) hud_ = gui;
    return hud_.get();
}

// Fills only empty references, so objects set by the designer win. Start calls it before anything
// is hidden, and the references kept here are what later switch those objects on again.
void CutSceneManager::FillMissing() {
    if (!FPSController) {
        if (ITavikFPSController* player = level::MainPlayer()) FPSController = GameObjectOf(player);
    }
    if (!GameDesign) GameDesign = GameObject::Find("GameDesign");
}

void CutSceneManager::Start() {
    FillMissing();
    if (!FPSController)
        LogMissingOnce("CutSceneManager.FPSController", "a cut scene without a player to hide");
    if (!GameDesign)
        LogMissingOnce("CutSceneManager.GameDesign", "no object \"GameDesign\": no level logic to hide");
    // Rebuilt from the children, so entries already in the list do not survive Start.
    AnimationList.clear();
    for (Animation* a : GetComponentsInChildren<Animation>()) AnimationList.emplace_back(a);
    // StopCutScene doubles as the initial state: it shows the player and the level and hides the
    // animated objects until StartCutScene is called.
    if (PauseAtStart)
        StopCutScene();
    else
        StartCutScene();
}

void CutSceneManager::StartCutScene() {
    isPlaying = true;
    if (FPSController) FPSController->SetActive(false);
    if (GameDesign) GameDesign->SetActive(false);
    // Slow motion or a pause left over from play would otherwise slow or freeze the scene.
    Time::SetTimeScale(1);
    // A HUD that has a tutorial manager is left on, here and in StopCutScene alike.
    if (IGUIManager* gui = Hud(); gui && !gui->TutorialGuiManager())
        if (GameObject* go = GameObjectOf(gui)) go->SetActive(false);
    for (const auto& anim : AnimationList) {
        if (!anim) continue;
        // Activated before playing, because StopCutScene may have switched the object off.
        anim->gameObject()->SetActive(true);
        anim->Play();
    }
    OnStartCutSceneTrigger.Execute();
}

void CutSceneManager::Update() {
    // Puts back any other time scale on the next frame, so pausing through the time scale does not
    // hold during a cut scene.
    if (isPlaying && Time::timeScale() != 1) Time::SetTimeScale(1);
}

// Gives back the player, the level logic and the HUD and stops the clips, but does not run
// OnFinishCutScene.
void CutSceneManager::StopCutScene() {
    isPlaying = false;
    if (FPSController) FPSController->SetActive(true);
    if (GameDesign) GameDesign->SetActive(true);
    if (IGUIManager* gui = Hud(); gui && !gui->TutorialGuiManager())
        if (GameObject* go = GameObjectOf(gui); go && !go->activeSelf()) go->SetActive(true);
    for (const auto& anim : AnimationList) {
        if (!anim) continue;
        anim->Stop();
        // Objects in ListDontHide have their clip stopped but stay visible.
        const bool keep = std::any_of(ListDontHide.begin(), ListDontHide.end(),
                                      [&](const Ref<Animation>& a) { return a.get() == anim.get(); });
        if (!keep) anim->gameObject()->SetActive(false);
    }
}

// Unlike StopCutScene, this leaves the clips, their objects and the HUD as they are. The player
// and the level logic return only with shouldReactiveFPSController; otherwise the finish callbacks
// run with both still hidden.
void CutSceneManager::FinishCutScene() {
    isPlaying = false;
    if (shouldReactiveFPSController) {
        // Tries again for references that were missing at Start, as the player may have appeared
        // since.
        FillMissing();
        if (FPSController) FPSController->SetActive(true);
        if (GameDesign) GameDesign->SetActive(true);
    }
    if (!OnFinishCutScene.empty()) OnFinishCutScene.Execute();
}

}  // namespace game

namespace engine {

bool FieldCodec<game::AnimationClip>::Read(const json& j, game::AnimationClip& v, LoadContext& ctx) {
    if (!j.is_object()) return false;
    bool ok = game::level::ReadRecordMember(j, "Animation", v.Animation, ctx);
    // The &= form reads the second member even when the first failed, so one bad member does not
    // cost the other.
    ok &= game::level::ReadRecordMember(j, "ClipName", v.ClipName, ctx);
    return ok;
}

void FieldCodec<game::AnimationClip>::Write(const game::AnimationClip& v, json& j, SaveContext& ctx) {
    j = json::object();
    game::level::WriteRecordMember(j, "Animation", v.Animation, ctx);
    game::level::WriteRecordMember(j, "ClipName", v.ClipName, ctx);
}

}  // namespace engine

using engine::Behaviour;
using namespace game;

TAVIK_REGISTER(SimpleAnimationPlayer, Behaviour) {
    const auto& lists = SimpleAnimationPlayer::TriggerListMembers();
    // Field names come from the slot number: slot 0 is "TriggerList1" and slot 24 is
    // "TriggerList25". Scene data refers to these names.
    for (int i = 0; i < SimpleAnimationPlayer::kTriggerLists; ++i)
        c.Field("TriggerList" + std::to_string(i + 1), lists[static_cast<std::size_t>(i)]);
    c.Field("ListAnimName", &SimpleAnimationPlayer::ListAnimName);
    c.Method("Play", &SimpleAnimationPlayer::Play);
    c.Method("PlayAnim1", &SimpleAnimationPlayer::PlayAnim1);
    c.Method("PlayAnim2", &SimpleAnimationPlayer::PlayAnim2);
    c.Method("PlayAnim3", &SimpleAnimationPlayer::PlayAnim3);
    c.Method("PlayAnim4", &SimpleAnimationPlayer::PlayAnim4);
    c.Method("PlayAnim5", &SimpleAnimationPlayer::PlayAnim5);
    c.Method("Pause", &SimpleAnimationPlayer::Pause);
    c.Method("Resume", &SimpleAnimationPlayer::Resume);
    c.Method("TriggerEvent", &SimpleAnimationPlayer::TriggerEvent);
}

TAVIK_REGISTER(AnimationTrigger, Behaviour) {
    c.Field("ListAnimationToTrigger", &AnimationTrigger::ListAnimationToTrigger);
    c.Field("Delay", &AnimationTrigger::Delay);
    c.Field("TriggerEvent", &AnimationTrigger::TriggerEvent);
    c.Method("StartTrigger", &AnimationTrigger::StartTrigger);
}

TAVIK_REGISTER(CutSceneManager, Behaviour) {
    c.Field("PauseAtStart", &CutSceneManager::PauseAtStart);
    c.Field("ListDontHide", &CutSceneManager::ListDontHide);
    c.Field("FPSController", &CutSceneManager::FPSController);
    c.Field("GameDesign", &CutSceneManager::GameDesign);
    c.Field("OnStartCutSceneTrigger", &CutSceneManager::OnStartCutSceneTrigger);
    c.Field("OnFinishCutScene", &CutSceneManager::OnFinishCutScene);
    c.Field("shouldReactiveFPSController", &CutSceneManager::shouldReactiveFPSController);
    c.Field("doFinishEvents", &CutSceneManager::doFinishEvents);
    c.Method("StartCutScene", &CutSceneManager::StartCutScene);
    c.Method("StopCutScene", &CutSceneManager::StopCutScene);
    c.Method("FinishCutScene", &CutSceneManager::FinishCutScene);
}
