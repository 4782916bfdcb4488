// The mission manager's scoring: battle points into the kill feed and counter, the multi-kill
// window, the kill and helicopter goals, and the designer's mission-event lists.
#include <cmath>

#include <fmt/core.h>

#include "engine/Routine.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "mission/GameManager.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IPlayer.h"

namespace game {

using namespace engine;

// Points are the row's value times the multiplier, and an event type without a row in the config
// gives neither points nor a feed line. The total is updated before the HUD is looked up, so a
// scene without a HUD still scores.
void GameManager::AddBattlePoint(BattlePointType type, float multiply, int quantity,
                                 const std::string& message) {
    const auto& other = ConfigManager::instance().OtherCfg();
    const BattlePointCfg* row = other ? other->GetBattlePointCfg(type) : nullptr;
    if (!row) return;
    // Fractions round up: a row of 15 with a multiplier of 1.5 gives 22.5 and so 23 points.
    const int points = static_cast<int>(std::ceil(static_cast<float>(row->Point) * multiply));
    const std::string label = LocalizedText::Get(message.empty() ? std::string(EnumName(type)) : message);
    std::string text;
    // Here the points count per kill: 5 kills at 10 points add 50 and the line ends in "+ 5x10".
    // For other types the quantity is ignored, which is why callers pass 0.
    if (type == BattlePointType::MULTIL_KILL) {
        m_BattlePoint += points * quantity;
        text = fmt::format("{0} + {1}x{2}", label, quantity, points);
    } else {
        m_BattlePoint += points;
        text = fmt::format("{0} + {1}", label, points);
    }
    IGUIManager* hud = IGUIManager::Instance();
    if (!hud) {
        LogMissingOnce("GUIManager",
                       "no HUD in the scene: its warnings, kill feed and counter are not shown");
        return;
    }
    if (IKillMessageManager* feed = hud->KillMessage()) feed->AddMessage(text);
    if (IScoreCounter* counter = hud->BPUpdater()) counter->UpdateScore(m_BattlePoint);
}

// Each kill starts the window again, so a chain lasts as long as no gap between two kills reaches
// MultilKillPeriod.
void GameManager::TrackMultilKill() {
    ++m_MultilKill;
    m_RemainTimeMultilKill = 0;
}

void GameManager::UpdateMultiKill() {
    m_RemainTimeMultilKill += m_RealDeltaTime;
    if (m_RemainTimeMultilKill < MultilKillPeriod) return;
    m_RemainTimeMultilKill = 0;
    // The count is taken and cleared before the award, so the next chain starts from zero. One
    // kill gives nothing, two and three have their own types, and four or more are paid per kill.
    const int kills = m_MultilKill;
    m_MultilKill = 0;
    if (kills == 3)
        AddBattlePoint(BattlePointType::TRIPLE_KILL, 1, 0, "");
    else if (kills == 2)
        AddBattlePoint(BattlePointType::DOUBLE_KILL, 1, 0, "");
    else if (kills >= 4)
        AddBattlePoint(BattlePointType::MULTIL_KILL, 1, kills, "");
}

// The player gets 3 seconds of protection while the win waits 1 second, so a late hit shouldn't
// turn the reached goal into a defeat.
void GameManager::ScheduleGoalWin() {
    if (ITavikFPSController* player = MainPlayer()) player->SetGodTimerWithoutVisualEffect(3);
    Invoke("OnWin", 1);
}

void GameManager::OnEnemyDie() {
    ++m_EnemyCount;
    // A goal of 0 or less means that kills don't win the mission. Kills after the goal schedule
    // the win again, which OnWin ignores.
    if (m_EnemyCountToWin > 0 && m_EnemyCount >= m_EnemyCountToWin) ScheduleGoalWin();
    OnEnemyDieTrigger.Execute();
}

void GameManager::OnHellicopterDestroy(bool isDrone, const std::string& destroyMassge) {
    AddBattlePoint(isDrone ? BattlePointType::GIET_DRONE : BattlePointType::GIET_TRUC_THANG, 1, 0,
                   destroyMassge);
    // The list runs before the count goes up, so its callbacks see the number without this
    // helicopter; OnEnemyDie counts first.
    OnHellicopterDieTrigger.Execute();
    ++m_HelicpoterDiedCount;
    if (m_HelicopterCountToWin > 0 && m_HelicpoterDiedCount >= m_HelicopterCountToWin) ScheduleGoalWin();
}

void GameManager::OnHasBulletFireSound() {
    if (OnHasBulletFireTrigger.empty()) return;
    // The first shot only: the list runs once and is emptied.
    CallbackList list = std::move(OnHasBulletFireTrigger);
    // The list is moved out and cleared before it runs, so a callback that causes another shot
    // finds it empty and can't start it again.
    OnHasBulletFireTrigger.Clear();
    list.Execute();
}

void GameManager::OnAIFire(GameObject* obj) {
    // The last shooter is updated on every shot; only the list below is limited to the first.
    LastEnemyFiring = obj;
    if (IsFirstAIShooted) return;
    IsFirstAIShooted = true;
    OnFirstTimeAIShootTrigger.Execute();
}

void GameManager::OnGunNoAmmo(IFirstBaseGun*) {
    if (IsFirstTimeNoAmmo) return;
    IsFirstTimeNoAmmo = true;
    OnFirstTimeNoAmmoTrigger.Execute();
}

void GameManager::OnPickGun() {
    if (IsFirstTimePickGun) return;
    // The flag goes up now although the list runs a frame later, so a second pickup in the same
    // frame doesn't start a second routine.
    IsFirstTimePickGun = true;
    StartCoroutine(RunFirstPickGunNextFrame());
}

Routine GameManager::RunFirstPickGunNextFrame() {
    co_await NextFrame{};
    if (!OnFirstTimePickGun.empty()) OnFirstTimePickGun.Execute();
}

// The reported amounts add up over calls: with a threshold of 3, reports of 2 and 2 reach 4 and
// the second one runs the list. A threshold of 0 or less turns the counting off.
void GameManager::AIDidSomethingEvent(int quality) {
    if (CountAIFinishSomething <= 0) return;
    _countAISomethingEvent += quality;
    if (_countAISomethingEvent >= CountAIFinishSomething && !OnAIFinishSomethingTrigger.empty())
        OnAIFinishSomethingTrigger.Execute();
}

}  // namespace game
