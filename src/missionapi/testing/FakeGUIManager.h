/*
 * Stands in for the HUD so that code under test can drive it and a test can inspect the result.
 * Calls that would change the display become entries in a CallRecorder or a vector, and some also
 * update plain fields holding the latest state; getters hand back fields the test filled in
 * beforehand. The root and the widget doubles are separate components: a test creates the widgets
 * itself and assigns their pointers to the root. The marker double is also registered with the
 * engine by class name during static initialization.
 */
#pragma once
// For tests only: a recording HUD root, and recording doubles of the HUD's small widgets. Put the
// root on a scene object named "GUIManager" (`Create()`) and IGUIManager::Instance() finds it.
// The widget pointers it hands out are public fields (null unless a test sets them).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "missionapi/IHud.h"
#include "missionapi/IPlayer.h"
#include "missionapi/IWeapons.h"
#include "missionapi/MissionNames.h"
#include "missionapi/testing/CallRecorder.h"

namespace game::testing {

// Behaviour lets it sit on a scene object, IGUIManager lets game code call it. The getters leave
// no trace in `log`, so a test can't count how often a widget was fetched, only which operations
// were called.
class FakeGUIManager : public engine::Behaviour, public IGUIManager {
public:
    CallRecorder log;

    bool won = false;
    // Nothing in this class creates or deletes what these pointers name, so the test must keep
    // each widget alive for as long as the code under test may fetch it through a getter.
    ITavikMoveStick* moveStick = nullptr;
    ITavikGunCrossHair* gunCrossHair = nullptr;
    ITutorialGUIManager* tutorialGuiManager = nullptr;
    IScoreCounter* bpUpdater = nullptr;
    IKillMessageManager* killMessage = nullptr;
    IHPBarGUI* hpBar = nullptr;
    engine::GameObject* crossHair = nullptr;
    engine::GameObject* gunCrossHairRoot = nullptr;
    engine::GameObject* jetPackGUI = nullptr;
    engine::GameObject* pickableIndicatorRoot = nullptr;
    engine::GameObject* indicatorRoot = nullptr;
    IEnemyWarningIndicator* enemyWarningIndicator = nullptr;  // what ShowEnemyWarningIndicator returns
    // The latest warning line.
    std::string warningText;
    float warningLife = 0;
    bool warningRealTime = false;
    bool warningIsDeath = false;
    // Cool-down fills started (seconds), in order; the routines end at once.
    std::vector<float> fireCooldowns;
    std::vector<float> grenadeCooldowns;

    // Each call makes a new object and does not look for an existing one. A different `objectName`
    // gives a root that a lookup by the default name won't match.
    static FakeGUIManager* Create(const char* objectName = names::kGUIManager) {
        return engine::GameObject::Create(objectName)->AddComponent<FakeGUIManager>();
    }

    bool Won() const override { return won; }
    // Logs even when the value equals the current one, so repeated calls each leave an entry while
    // `won` shows just the last. Writing `won` directly sets up a state without logging.
    void SetWon(bool value) override {
        log.Record("SetWon", value);
        won = value;
    }
    ITavikMoveStick* TavikMovestick() const override { return moveStick; }
    ITavikGunCrossHair* TavikGunCrossHair() const override { return gunCrossHair; }
    ITutorialGUIManager* TutorialGuiManager() const override { return tutorialGuiManager; }
    IScoreCounter* BPUpdater() const override { return bpUpdater; }
    IKillMessageManager* KillMessage() const override { return killMessage; }
    IHPBarGUI* HPBar() const override { return hpBar; }
    engine::GameObject* CrossHair() const override { return crossHair; }
    engine::GameObject* GunCrossHairRoot() const override { return gunCrossHairRoot; }
    engine::GameObject* JetPackGUI() const override { return jetPackGUI; }
    engine::GameObject* PickableIndicatorRoot() const override { return pickableIndicatorRoot; }
    engine::GameObject* IndicatorRoot() const override { return indicatorRoot; }

    // All four fields are overwritten together, so they describe one and the same call. After
    // ("A", 2) and then ("B", 5), `warningText` is "B" and `warningLife` is 5; the first call
    // survives only in `log`. No timer runs here, so the text stays after its life has passed.
    void ShowWarningText(const std::string& msg, float timeLife, bool isRealTime, bool IsDeathMessage) override {
        log.Record("ShowWarningText", msg, timeLife, isRealTime, IsDeathMessage);
        warningText = msg;
        warningLife = timeLife;
        warningRealTime = isRealTime;
        warningIsDeath = IsDeathMessage;
    }
    void SetGoBombText(const std::string& text) override { log.Record("SetGoBombText", text); }
    void SetThrowBtnText(WeaponMode mode) override { log.Record("SetThrowBtnText", mode); }
    void SetFireSprite(WeaponMode mode) override { log.Record("SetFireSprite", mode); }
    void SetCrosshairText(const std::string& text, bool warningColor) override {
        log.Record("SetCrosshairText", text, warningColor);
    }
    // Button and text state is not mirrored in fields here; a test has to look at the logged
    // arguments.
    void SetActiveThrowGrenadeButton(bool value, const std::string& textLB, GrenadeButtonMode mode) override {
        log.Record("SetActiveThrowGrenadeButton", value, textLB, mode);
    }
    void SetGrenadeText(const std::string& text) override { log.Record("SetGrenadeText", text); }
    void SetCrossHair(CrossHairMode mode, const std::string& text, bool warningColor) override {
        log.Record("SetCrossHair", mode, text, warningColor);
    }
    void SetWeaponText(const std::string& weaponName, const std::string& weaponMode, IFirstBaseGun* gun) override {
        log.Record("SetWeaponText", weaponName, weaponMode, gun);
    }
    void ShowLockBtnHighLightBlink() override { log.Record("ShowLockBtnHighLightBlink"); }
    void HideLockBtnHighLightBlink() override { log.Record("HideLockBtnHighLightBlink"); }
    void ResetFireBtnCooldownVisual() override { log.Record("ResetFireBtnCooldownVisual"); }
    // The co_return makes this a coroutine, which is how it yields an engine::Routine without
    // building one by hand. The body never waits for `time`: a fill of 3 seconds adds 3 to
    // `fireCooldowns` and finishes without that delay.
    engine::Routine SetFireBtnCooldownVisual(float time) override {
        log.Record("SetFireBtnCooldownVisual", time);
        fireCooldowns.push_back(time);
        co_return;
    }
    void SetShieldBtnCooldownVisual(float fill) override { log.Record("SetShieldBtnCooldownVisual", fill); }
    void SetActiveShieldBtn(bool active) override { log.Record("SetActiveShieldBtn", active); }
    // Works like SetFireBtnCooldownVisual but fills its own list, so a grenade's cool-down can't
    // be mistaken for a shot's.
    engine::Routine SetThrowGrenadeCooldownVisual(float time) override {
        log.Record("SetThrowGrenadeCooldownVisual", time);
        grenadeCooldowns.push_back(time);
        co_return;
    }
    void ShowMenuIngamePopup() override { log.Record("ShowMenuIngamePopup"); }
    // A null `obj` is logged as "null" instead of being dereferenced, so an object really named
    // "null" would look the same in the log. The same `enemyWarningIndicator` comes back for every
    // target, and it is null by default.
    IEnemyWarningIndicator* ShowEnemyWarningIndicator(engine::GameObject* obj, IBaseScript* baseScript,
                                                      float offsetHeight) override {
        log.Record("ShowEnemyWarningIndicator", obj ? obj->name() : std::string("null"), baseScript, offsetHeight);
        return enemyWarningIndicator;
    }
    void ShowTongDameHUD() override { log.Record("ShowTongDameHUD"); }
    void UpdateTongDameBoss(float dame) override { log.Record("UpdateTongDameBoss", dame); }
};

// The battle-point counter: the latest score.
class FakeScoreCounter : public engine::Behaviour, public IScoreCounter {
public:
    // Holds every score passed in, not just the last: updates of 100 and then 250 leave {100,
    // 250}. The current score is `back()`, which is valid only once an update has arrived.
    std::vector<int> scores;
    void UpdateScore(int realScore) override { scores.push_back(realScore); }
};

// The kill feed: its lines, in order.
class FakeKillMessageManager : public engine::Behaviour, public IKillMessageManager {
public:
    std::vector<std::string> lines;
    void AddMessage(const std::string& text) override { lines.push_back(text); }
};

// The gun crosshair: the fire kicks (durations) and the zooms, in order.
class FakeTavikGunCrossHair : public engine::Behaviour, public ITavikGunCrossHair {
public:
    // Kicks go here and zooms go to `log`, so the order of a kick relative to a zoom can't be
    // recovered.
    std::vector<float> kicks;
    CallRecorder log;  // ZoomInTween, ZoomOutTween
    void FireAnimation(float duration) override { kicks.push_back(duration); }
    void ZoomInTween(float duration, float zoomLevel) override { log.Record("ZoomInTween", duration, zoomLevel); }
    void ZoomOutTween(float duration) override { log.Record("ZoomOutTween", duration); }
};

// The first mission's tutorial driver with settable flags.
class FakeTutorialGUIManager : public engine::Behaviour, public ITutorialGUIManager {
public:
    bool lockTut = false;
    // The class has no setter for this flag or for `pickItemTut`, so a test writes those fields
    // directly; the other two flags can also be changed by the code under test.
    bool dodgeTut = false;
    bool pickGunTut = false;
    IPickableItem* pickItemTut = nullptr;
    bool IsShowingLockTut() const override { return lockTut; }
    void SetIsShowingLockTut(bool value) override { lockTut = value; }
    bool IsShowingDodgeTut() const override { return dodgeTut; }
    bool IsShowingPickGunTut() const override { return pickGunTut; }
    void SetIsShowingPickGunTut(bool value) override { pickGunTut = value; }
    IPickableItem* PickItemTut() const override { return pickItemTut; }
};

// A pickup's marker: the data it was given and whether it shows. Registered as
// "FakePickableIndicator", so a marker template ("Prefabs/GUI/PickableIndicator") can carry it.
class FakePickableIndicator : public engine::Behaviour, public IPickableIndicator {
public:
    CallRecorder log;
    // Starts empty and is filled by SetData. It is held through engine::Ref, unlike the raw widget
    // pointers of the HUD root.
    engine::Ref<engine::Transform> target;
    std::string text;
    std::string ammo;
    float heightOffset = 0;
    bool shown = false;
    bool highlighted = false;

    // Changes the data only and leaves `shown` and `highlighted` as they were, so a marker needs
    // Show as well to count as visible. `t` is left out of the log entry; check `target` for it.
    void SetData(engine::Transform* t, const std::string& title, const std::string& ammoText,
                 float offset) override {
        log.Record("SetData", title, ammoText, offset);
        target = t;
        text = title;
        ammo = ammoText;
        heightOffset = offset;
    }
    // Show(false) still makes the marker visible, just without highlight. Calling it again
    // replaces the highlight, so Show(true) followed by Show(false) ends as shown and not
    // highlighted.
    void Show(bool highlight) override {
        log.Record("Show", highlight);
        shown = true;
        highlighted = highlight;
    }
    // Clears the highlight too, so `highlighted` can't stay true on a hidden marker. Target and
    // texts are kept, and a later Show needs no new SetData.
    void Hide() override {
        log.Record("Hide");
        shown = false;
        highlighted = false;
    }
};

namespace detail {
// The initializer exists for its side effect, the RegisterClass call; the bool just gives it a
// place to run. `inline` makes it one variable across all sources that include this header, so the
// class is not registered once per source. A test program gets the registration only if one of its
// sources includes this header.
inline const bool kFakePickableIndicatorRegistered =
    engine::RegisterClass<FakePickableIndicator, engine::Behaviour>("FakePickableIndicator", nullptr);
}  // namespace detail

}  // namespace game::testing
