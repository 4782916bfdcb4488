/*
 * Plays an opponent's recorded run as a ghost and ends the match from it. A run comes in through
 * SetReplayData or SetReplayText; Bind checks it, primes the segments and may draw a time of
 * death. Update then compares the real time since the level loaded with the samples, the events,
 * the drawn death and the run's end, and starts WinPvp or LosePvp. An empty m_ReplayData or a set
 * illusionLose halts Update, so the ghost is no longer moved while the ending coroutine waits.
 */
#include "basemode/replay/TavikAIIllusion.h"

#include <fmt/format.h>

#include <limits>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/RandomHelper.h"
#include "foundation/RecordChecks.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionTypes.h"

namespace game {

using namespace engine;

// The jump and death code addresses the animator through these hashes, so they have to be filled
// before it runs; SendMovement uses the parameter names instead.
void TavikAIIllusion::SetHashes() {
    dieRandomHash = Animator::StringToHash(replay::kDieRandom);
    jumpHash = Animator::StringToHash(replay::kJump);
    sidewaysMoveHash = Animator::StringToHash(replay::kHorizontal);
    forwardsMoveHash = Animator::StringToHash(replay::kForwards);
    speedHash = Animator::StringToHash(replay::kSpeed);
    setHashes = true;
}

void TavikAIIllusion::Start() {
    alreadyShowWarning = false;
    IGameManager* gm = IGameManager::Instance();
    if (ITavikFPSController* player = gm ? gm->MainPlayer() : nullptr)
        ChangeWeaponEvent(player->CurrentWeaponMode(), player->CurrentWeaponName());
}

void TavikAIIllusion::SetReplayData(const MissionReplayData& data) {
    Bind(data, std::nullopt);
}

void TavikAIIllusion::SetReplayText(const MissionReplayBinaryString& text) {
    // The text is checked before it is converted. A refusal goes to Bind with an empty run, so the
    // placement and the warning still happen there.
    if (auto why = CheckRunText(text, RunKind::Match, nullptr)) {
        Bind(MissionReplayData{}, std::move(why));
        return;
    }
    Bind(text.ConvertToReplayData(), std::nullopt);
}

void TavikAIIllusion::Bind(const MissionReplayData& data, std::optional<std::string> refused) {
    AgentName = data.PlayerName;

    // The name marker over the ghost.
    IGUIManager* gui = IGUIManager::Instance();
    GameObject* root = gui ? gui->PickableIndicatorRoot() : nullptr;
    GameObject* tmpl = Resources::Load<GameObject>(kIndicatorTemplate);
    if (GameObject* marker = tmpl ? Instantiate(tmpl, root ? root->transform() : nullptr, false) : nullptr) {
        marker->SetName(gameObject()->name() + "_Opponentindicator");
        marker->transform()->SetLocalScale(Vector3::one);
        mOpponentIndicator = marker->GetComponent<IOpponentIndicator>();
        if (IOpponentIndicator* indicator = mOpponentIndicator.get())
            indicator->SetData(transform(), data.PlayerName, kIndicatorHeight);
    }

    IGameManager* gm = IGameManager::Instance();
    // The ghost is placed before the checks, so it stands here even when its run is not played.
    // The priming below also needs this position as the start of the first segment.
    if (ITavikFPSController* player = gm ? gm->MainPlayer() : nullptr)
        if (Transform* at = TransformOf(player)) transform()->SetPosition(at->position());

    illusionLose = false;
    playerDieTrack_ = false;
    m_NextOther_Index = 0;
    // A refused text arrives without samples too; testing refused first sends it on to the branch
    // that also warns on the HUD.
    if (!refused && !replay::Playable(data)) {
        UlqDebug::LogWarning(
            fmt::format("TavikAIIllusion: the opponent's run has {} position and {} rotation samples; it is "
                        "not played (the opponent stands)",
                        data.ListPos.size(), data.ListRot.size()));
        m_ReplayData.reset();
        return;
    }
    if (!refused) refused = CheckRun(data, RunKind::Match, nullptr);
    if (refused) {
        UlqDebug::LogWarning("TavikAIIllusion: the opponent's run is refused (the opponent stands): " + *refused);
        if (IGUIManager* hud = IGUIManager::Instance())
            hud->ShowWarningText(LocalizedText::Get("PVPOpponentRefused"), kRefusedWarningSeconds, true, false);
        m_ReplayData.reset();
        return;
    }
    m_ReplayData = data;
    const PositionData& p = data.ListPos.front();
    // The first segment leads from where the ghost stands, at time 0, to the first sample, with
    // the cursor on that sample. If it was recorded at 0.5 s, the ghost is halfway there at 0.25
    // s.
    positions = {transform()->position(), Vector3(p.x, p.y, p.z), 0, p.time, 0};
    const RotateData& r = data.ListRot.front();
    rotations = {transform()->rotation(), replay::Heading(r.y), 0, r.time, 0};

    // The draw of the ghost's death.
    const auto& other = ConfigManager::instance().OtherCfg();
    if (!other) return;
    const int chance = other->LosePvPMode;
    if (chance <= 0) return;
    if (RandomHelper::Next(0, 100) < chance) {
        // The two lengths are percentages of the run: with 40 and 80, a run of 120 s gives a death
        // between 48 s and 96 s.
        mLoseTime = RandomHelper::Next(data.EndTime * static_cast<float>(other->MinPvPLoseLength) / 100,
                                       data.EndTime * static_cast<float>(other->MaxPvpLoseLength) / 100);
        UlqDebug::Log(UlqDebug::Join({"Illusion will Die at Time : ", mLoseTime}));
    } else {
        // Zero stands for no death; Update acts only on a time above it.
        mLoseTime = 0;
        UlqDebug::Log("Illusion will not Die");
    }
}

void TavikAIIllusion::Update() {
    if (!m_ReplayData || illusionLose) return;
    IGameManager* gm = IGameManager::Instance();
    if (!gm) return;
    const float now = gm->RealTimeSinceLevelLoad();
    const MissionReplayData& run = *m_ReplayData;

    if (mLoseTime > 0 && !playerDieTrack_) {
        UlqDebug::CLog({"_RealTime : ", now});
        if (now >= mLoseTime) {
            if (Animator* a = animator.get()) a->SetInteger(dieRandomHash, RandomHelper::Next(1, 4));
            // Later frames return at the top, so the death starts WinPvp once.
            illusionLose = true;
            StartCoroutine(WinPvp());
        }
    }
    // The flag limits this to one message; a run no longer than kWarningLead warns on its first
    // frame.
    if (run.EndTime - now <= kWarningLead && !alreadyShowWarning) {
        alreadyShowWarning = true;
        CreateMessagePvpWeeklyMode();
        UlqDebug::Log("WArning PVP");
    }
    if (now >= run.EndTime) {
        StartCoroutine(LosePvp());
        // The reset invalidates the reference run, so nothing below may execute in this frame. It
        // also keeps later frames from starting LosePvp again.
        m_ReplayData.reset();
        return;
    }

    Animator* a = animator.get();
    if (replay::AdvancePositions(run.ListPos, now, 0, positions)) {
        transform()->SetPosition(
            Vector3::Lerp(positions.from, positions.to,
                          replay::SegmentFraction(now, positions.fromTime, positions.toTime)));
        // During a jump the parameters are left at the zero set on take-off. The heading used here
        // is still the previous frame's, since the rotation follows below.
        if (!isJumping && a)
            replay::SendMovement(
                *a, *transform(),
                replay::SegmentVelocity(positions.from, positions.to, positions.fromTime, positions.toTime),
                gm->RealDeltaTime());
    }
    if (replay::AdvanceRotations(run.ListRot, now, rotations))
        transform()->SetRotation(
            Quaternion::Slerp(rotations.from, rotations.to,
                              replay::SegmentFraction(now, rotations.fromTime, rotations.toTime)));
    const auto& events = run.ListOther;
    if (m_NextOther_Index < static_cast<int>(events.size()) &&
        replay::Reached(now, events[static_cast<std::size_t>(m_NextOther_Index)].time)) {
        const OtherData event = events[static_cast<std::size_t>(m_NextOther_Index)];
        HandleEvent(event, now);
        // The cursor moves after the handling because a take-off searches for its landing from
        // this index onward. With one event a frame, two of the same time take two frames.
        ++m_NextOther_Index;
    }
}

void TavikAIIllusion::HandleEvent(const OtherData& event, float now) {
    switch (event.GetType()) {
        case OtherDataType::JUMP_START: {
            // A second take-off before a landing is ignored, so it starts no further pair of
            // timers.
            if (isJumping) return;
            Animator* a = animator.get();
            if (a) {
                a->SetTrigger(jumpHash);
                a->SetFloat(forwardsMoveHash, 0);
                a->SetFloat(sidewaysMoveHash, 0);
            }
            isJumping = true;
            // The animation freezes 0.5 s after take-off until the release: a landing after 1.8 s
            // gives a release at 1.3 s, so the pose holds for 0.8 s.
            StartCoroutine(PauseJumpAnimation(0.5f));
            StartCoroutine(UnpauseJumpAnimation(
                replay::JumpReleaseDelay(m_ReplayData->ListOther, m_NextOther_Index, now)));
            return;
        }
        case OtherDataType::JUMP_END:
            // Landing only lets the movement parameters flow again; the release timer restores the
            // animator's speed.
            isJumping = false;
            return;
        case OtherDataType::CHANGE_WEAPON: {
            int mode = 0, name = 0;
            event.GetChangeWeaponData(mode, name);
            ChangeWeaponEvent(static_cast<WeaponMode>(mode), static_cast<WeaponName>(name));
            return;
        }
    }
}

namespace {

// The controller a weapon mode shows the ghost with; none keeps the current one.
const char* IllusionController(WeaponMode mode) {
    switch (mode) {
        case WeaponMode::HAND:
        case WeaponMode::SHOTGUN:
        case WeaponMode::ASSAULT_RIFLE:
            return "RIF_Controller";
        case WeaponMode::PISTOL:
            return "PIS_Controller";
        case WeaponMode::SMG:
            return "SMG_Controller";
        case WeaponMode::RPG7:
            return "RPG_Controller";
        default:
            return "";
    }
}

// Modes numbered above HOOKER count as well, so the order of the enum matters: a mode added after
// it shows no model here.
bool HoldsNoModel(WeaponMode mode) {
    return mode == WeaponMode::HAND || mode == WeaponMode::JETPACK || mode == WeaponMode::HOOKER ||
           static_cast<int>(mode) > static_cast<int>(WeaponMode::HOOKER);
}

}  // namespace

void TavikAIIllusion::ChangeWeaponEvent(WeaponMode mode, WeaponName name) {
    UlqDebug::Log(fmt::format("Change Weapon Event {} {}", EnumName(mode), EnumName(name)));
    // The model is rebuilt on a new name alone; a change of mode with the same name leaves it as
    // it is.
    if (name != m_CurrentName) {
        replay::ShowWeaponModel(GunRoot.get(), kWeaponFolder, name, !HoldsNoModel(mode));
        m_CurrentName = name;
    }
    if (mode != m_CurrentMode) {
        // A mode without a controller of its own names none: the current one stays.
        const char* controller = IllusionController(mode);
        if (Animator* a = animator.get(); a && *controller)
            a->SetController(std::string("AIAnimController/") + controller);
        // The mode is stored even when no controller was set, so going back to an earlier mode
        // sets that mode's controller again.
        m_CurrentMode = mode;
    }
}

void TavikAIIllusion::CreateMessagePvpWeeklyMode() {
    MessageInGame message;
    message.NhanVat_CodeName.clear();
    message.ListMessageData.push_back({"PVPNearEndWarning", 5});
    IMissionPopups* popups = IMissionPopups::Get();
    // Update has already set its flag, so a warning dropped here is not tried again.
    if (!popups) {
        LogMissingOnce("MessageInGamePopup (match warning)",
                       "no mission popups: the near-end warning is not shown");
        return;
    }
    popups->MessageInGamePopup_Create(message, true);
    popups->MessageInGamePopup_ShowNextMessageInGame(true);
}

namespace {

// The match's end on the HUD's warning line, kept up, and as the mission's result text.
void ShowMatchEnd(const char* key) {
    const std::string text = LocalizedText::Get(key);
    if (IGUIManager* gui = IGUIManager::Instance())
        gui->ShowWarningText(text, std::numeric_limits<float>::max(), true, false);
    if (IGameManager* gm = IGameManager::Instance()) gm->SetPVPWinLoseMessage(text);
}

}  // namespace

// The win is flagged at once, while OnWin follows 4 s later, which leaves the message on screen
// first. The wait counts real time, so slow motion does not stretch it.
Routine TavikAIIllusion::WinPvp() {
    ShowMatchEnd("PVPIllusionDead");
    if (IGameManager* gm = IGameManager::Instance()) {
        gm->SetIsPVPWinByDoiThuDie(true);
        gm->SetWinAlready(true);
    }
    co_await Utils::WaitForRealSeconds(4);
    if (IGameManager* gm = IGameManager::Instance()) gm->OnWin();
}

// Revival is disabled before the wait, so it is already off when OnMainPlayDie is called.
Routine TavikAIIllusion::LosePvp() {
    ShowMatchEnd("PVPLoseReason");
    if (IGameManager* gm = IGameManager::Instance()) {
        gm->SetLosePvp(true);
        gm->DisableRevival();
    }
    co_await Utils::WaitForRealSeconds(4);
    if (IGameManager* gm = IGameManager::Instance()) gm->OnMainPlayDie(nullptr, false);
}

Routine TavikAIIllusion::PauseJumpAnimation(float delay) {
    co_await Utils::WaitForRealSeconds(delay);
    // The animator is looked up after the delay, since the reference may have emptied meanwhile.
    if (Animator* a = animator.get()) a->speed = 0;
}

Routine TavikAIIllusion::UnpauseJumpAnimation(float delay) {
    co_await Utils::WaitForRealSeconds(delay);
    if (Animator* a = animator.get()) a->speed = 1;
}

void TavikAIIllusion::Lose() {
    // Set first, so that an Update still due returns without moving the ghost. No ending coroutine
    // is started here.
    illusionLose = true;
    Destroy(gameObject());
}

}  // namespace game

using engine::Behaviour;
using game::TavikAIIllusion;
// The run, the cursors and the match state are not registered; the code above sets them while the
// match runs.
TAVIK_REGISTER(TavikAIIllusion, Behaviour) {
    using T = TavikAIIllusion;
    c.Field("animator", &T::animator);
    c.Field("GUIPanel", &T::GUIPanel);
    c.Field("NameLbl", &T::NameLbl);
    c.Field("GunRoot", &T::GunRoot);
}
