/*
 * Fills one row of the revenge list from a server entry and turns its buttons into requests. Init
 * keeps a copy of the entry, and the attack, replay and remove handlers later read the target's
 * identifier from that copy, so Init must run before a button is of use. The handlers only send;
 * whatever the replies bring is handled elsewhere.
 */
#include "basemode/replay/BSNRevengeRow.h"

#include <fmt/format.h>

#include <algorithm>

#include "basemode/BaseAttackOperations.h"
#include "basemode/popups/BsnTexts.h"
#include "engine/Serialize.h"
#include "foundation/PopupYesNo.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

namespace {

// The base-attack table's revenge time, as the server keeps entries (7 days without the table).
constexpr float kDefaultRevengeDays = 7;

}  // namespace

// The entry holds its removal time, not the attack time, so the table's days are taken off again:
// removal on 10 March with 7 days gives 3 March.
platform::DateTime BSNRevengeRow::AttackTime(const CuuThuInfo& entry) {
    const BattleSimulationConfig* table = bsn::Table();
    const double days = table ? table->DaysToRemoveRevenge : kDefaultRevengeDays;
    return entry.ThoiGianXoa.AddDays(-days);
}

std::string BSNRevengeRow::TimeText(platform::DateTime t) {
    return fmt::format("{}:{} {}/{}/{}", t.Hour(), t.Minute(), t.Day(), t.Month(), t.Year());
}

void BSNRevengeRow::Init(const CuuThuInfo& Person) {
    _Person = Person;
    if (_Name) _Name->SetPlainText(Person.CuuThuName);  // the attacker's own name: text, never markup
    bsn::SetText(_Level, std::to_string(Person.CuuThuLevel));
    // Type 1 shows the gold lost with the gold icon, type 0 a red failure note without it. Another
    // type leaves the status and icon as the row template had them.
    if (Person.Type == 1) {
        bsn::SetText(_Status, std::to_string(Person.GoldLost));
        bsn::SetActive(_GoldSpr, true);
    } else if (Person.Type == 0) {
        bsn::SetText(_Status, "[ff0000]" + bsn::Text("PopupCuuThu_FailTxt"));
        bsn::SetActive(_GoldSpr, false);
    }
    bsn::SetText(_Time, TimeText(AttackTime(Person)));
    // Levels above the last badge share it: level 7 uses "level 7", level 35 uses "level 20".
    if (ui::UISprite* icon = _LevelIcon.get())
        icon->SetSpriteName("level " + std::to_string(std::min(Person.CuuThuLevel, kMaxLevelBadge)));
}

void BSNRevengeRow::OnBtnClick_Attack() {
    HTTPGetCuuThuBaseRequest request;
    request.TargetGID = _Person.TargetID;
    bsn::RequestGetCuuThuBase(request);
}

void BSNRevengeRow::OnBtnClick_Replay() {
    HTTPGetCuuThuReplayRequest request;
    request.TargetGID = _Person.TargetID;
    bsn::RequestGetCuuThuReplay(request);
}

void BSNRevengeRow::OnBtnClick_Remove() {
    // A list reply can rebuild the rows while the question is open, so the answer goes through a
    // Ref that is tested before use instead of a bare pointer.
    Ref<BSNRevengeRow> self(this);
    PopupYesNo::Create(bsn::Text("PopupCuuThu_RemoveTitle"), bsn::Text("PopupCuuThu_RemoveMess"),
                       bsn::Text("PopupCuuThu_RemoveConfirm"), bsn::Text("PopupCuuThu_RemoveCancel"), [self] {
                           if (self) self->Remove();
                       });
}

// The row itself stays until the list is rebuilt.
void BSNRevengeRow::Remove() {
    HTTPRemoveCuuThuRequest request;
    request.TargetID = _Person.TargetID;
    bsn::RequestRemoveCuuThu(request);
}

}  // namespace game

using engine::Behaviour;
using game::BSNRevengeRow;
TAVIK_REGISTER(BSNRevengeRow, Behaviour) {
    using R = BSNRevengeRow;
    c.Field("_Name", &R::_Name);
    c.Field("_Level", &R::_Level);
    c.Field("_Status", &R::_Status);
    c.Field("_Time", &R::_Time);
    c.Field("_Attack", &R::_Attack);
    c.Field("_Cost", &R::_Cost);
    c.Field("_GoldSpr", &R::_GoldSpr);
    c.Field("_LevelIcon", &R::_LevelIcon);
    c.Method("OnBtnClick_Attack", &R::OnBtnClick_Attack);
    c.Method("OnBtnClick_Replay", &R::OnBtnClick_Replay);
    c.Method("OnBtnClick_Remove", &R::OnBtnClick_Remove);
}
