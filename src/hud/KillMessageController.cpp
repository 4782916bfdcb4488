/*
 * Gathers scoring events and shows them in batches. UpdateMessageData puts nothing on screen: it
 * counts kills, keeps the latest text of each of two kinds and sums the points. Update flushes
 * that state once enough time has passed and at least one kill is waiting, so points from other
 * events stay in Point until a kill comes. A flush fills the labels, raises the mission total and
 * empties the gathered state for the next batch. In updates without a flush, a second timer
 * decides when the labels are cleared.
 */
#include "hud/KillMessageController.h"

#include <string>

#include "engine/Serialize.h"
#include "foundation/OtherConfig.h"
#include "foundation/UlqDebug.h"
#include "hud/HudHelpers.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"

using namespace engine;

namespace game {

namespace {
// The first matching row wins. Null means either that there is no configuration or that the type
// has no row, and callers must handle both.
const BattlePointCfg* Row(BattlePointType type) {
    const OtherConfig* other = hud::Other();
    if (!other) return nullptr;
    for (const BattlePointCfg& row : other->BattlePoint)
        if (row.Type == type) return &row;
    return nullptr;
}
int PointsOf(BattlePointType type) {
    const BattlePointCfg* row = Row(type);
    // A missing row counts as 0, so the kill text still appears and only the bonus is lost.
    return row ? row->Point : 0;
}
}  // namespace

void KillMessageController::Awake() {
    ClearLabels();
    Mes1.reset();
    Mes2.reset();
    MultilKill = 0;
}

void KillMessageController::ClearLabels() {
    hud::SetText(PointLb.get(), "");
    hud::SetText(Message1Lb.get(), "");
    hud::SetText(Message2Lb.get(), "");
}

void KillMessageController::UpdateMessageData(BattlePointType type) {
    const BattlePointCfg* row = Row(type);
    if (!row) {
        UlqDebug::CLogError(std::string("Battle Point Cfg NULL + Type ") + std::string(EnumName(type)));
        return;
    }
    const std::string name = hud::Text(EnumName(type));
    // The numeric order of BattlePointType matters here: values up to GIET_DRONE count as kills,
    // later ones only set the second text.
    if (static_cast<int>(type) <= static_cast<int>(BattlePointType::GIET_DRONE)) {
        ++MultilKill;
        Mes1 = name;
    } else {
        Mes2 = name;
    }
    Point += row->Point;
}

void KillMessageController::Update() {
    const float dt = hud::RealDeltaTime();
    // The timer restarts at a flush, not at an event, so it measures the time since the last
    // flush.
    mTimer += dt;
    if (mTimer >= UpdateTime && MultilKill > 0) {
        int bonus = 0;
        std::string first;
        if (MultilKill >= 4) {
            first = hud::Text("MULTIL_KILL");
            // Only this tier grows with the count: if the row pays 10, five kills give 50, while
            // the double and triple bonuses are flat.
            bonus = PointsOf(BattlePointType::MULTIL_KILL) * MultilKill;
        } else if (MultilKill == 3) {
            first = hud::Text("TRIPLE_KILL");
            bonus = PointsOf(BattlePointType::TRIPLE_KILL);
        } else if (MultilKill == 2) {
            first = hud::Text("DOUBLE_KILL");
            bonus = PointsOf(BattlePointType::DOUBLE_KILL);
        } else {
            first = Mes1.value_or("");
        }
        const std::string mes1 = Mes1.value_or("");
        const std::string mes2 = Mes2.value_or("");
        std::string second;
        // With no kill text, the other text moves up to the first label and the second stays
        // blank.
        if (mes1.empty() && !mes2.empty())
            first = mes2;
        else
            second = mes2;
        if (!first.empty()) hud::SetText(Message1Lb.get(), first);
        hud::SetText(Message2Lb.get(), second);
        // Two kills worth 10 each with a double bonus of 5 give 25, shown as "+25".
        const int earned = bonus + Point;
        hud::SetText(PointLb.get(), "+" + std::to_string(earned));
        if (PointTweenAlpha) {
            // Rewinding first lets the tween play in full even if the last batch left it partway.
            PointTweenAlpha->ResetToBeginning();
            PointTweenAlpha->SetEnabled(true);
            PointTweenAlpha->PlayForward();
        }
        if (IGameManager* gm = hud::Manager()) {
            gm->SetBattlePoint(gm->BattlePoint() + earned);
            IGUIManager* gui = IGUIManager::Instance();
            if (IScoreCounter* counter = gui ? gui->BPUpdater() : nullptr)
                counter->UpdateScore(gm->BattlePoint());
        }
        isShowing = true;
        // A flush during an earlier display restarts the full show time.
        mShowTimer = 0;
        Point = 0;
        Mes1.reset();
        Mes2.reset();
        MultilKill = 0;
        mTimer = 0;
        return;
    }
    if (isShowing) {
        mShowTimer += dt;
        if (mShowTimer >= kShowTime) {
            mShowTimer = 0;
            isShowing = false;
            ClearLabels();
        }
    }
}

}  // namespace game

using engine::Behaviour;
using game::KillMessageController;
TAVIK_REGISTER(KillMessageController, Behaviour) {
    c.Field("PointLb", &KillMessageController::PointLb);
    c.Field("Message1Lb", &KillMessageController::Message1Lb);
    c.Field("Message2Lb", &KillMessageController::Message2Lb);
    c.Field("PointTweenAlpha", &KillMessageController::PointTweenAlpha);
    c.Field("FadeOutKillMessage", &KillMessageController::FadeOutKillMessage);
    c.Field("Mes1AutoTyping", &KillMessageController::Mes1AutoTyping);
    c.Field("Mes2AutoTyping", &KillMessageController::Mes2AutoTyping);
    c.Field("UpdateTime", &KillMessageController::UpdateTime);
    c.Method("UpdateMessageData", &KillMessageController::UpdateMessageData);
}
