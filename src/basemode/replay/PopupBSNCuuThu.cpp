/*
 * Shows the revenge list by copying a row template into a grid. Create opens the popup with only
 * its title and sends the list request; Init later fills the grid from the list held by the
 * current base-mode run, and can be called again whenever that list changes.
 */
#include "basemode/replay/PopupBSNCuuThu.h"

#include "basemode/BaseAttackOperations.h"
#include "basemode/popups/BsnTexts.h"
#include "basemode/replay/BSNRevengeRow.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "missionapi/BaseModeRun.h"
#include "net/HTTP.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

Ref<PopupBSNCuuThu>& PopupBSNCuuThu::instance() {
    return World::Current().Singleton<PopupBSNCuuThu>();
}

PopupBSNCuuThu* PopupBSNCuuThu::Create() {
    return OpenInstance<PopupBSNCuuThu>(instance(), "PopupBSNCuuThu", [](PopupBSNCuuThu& p) {
        p.SetInfo();
        bsn::RequestGetCuuThuList(HTTPGetCuuThuListRequest{});
    });
}

void PopupBSNCuuThu::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupBSNCuuThu::SetInfo() {
    bsn::SetText(_Title, bsn::Text("PopupCuuThu_Title"));
}

void PopupBSNCuuThu::Init() {
    ui::UIGrid* grid = _Grid.get();
    GameObject* row = _Person.get();
    if (!grid || !row) return;
    // The children are copied into a vector first, so the loop does not depend on a list that
    // destroying them may change.
    for (Transform* child : std::vector<Transform*>(grid->transform()->children()))
        Destroy(child->gameObject());
    // The template is active only while it is copied, so that the copies start active; it is
    // hidden again below.
    row->SetActive(true);
    const BaseModeRun* run = BaseModeRun::Current();
    // Without a run or a list the grid stays empty.
    if (run && run->BSNCuuThuList())
        for (const CuuThuInfo& entry : *run->BSNCuuThuList()) {
            GameObject* copy = Instantiate(row, grid->transform(), false);
            if (auto* r = copy ? copy->GetComponent<BSNRevengeRow>() : nullptr) r->Init(entry);
        }
    row->SetActive(false);
    grid->Reposition();
}

}  // namespace game

using game::PopupBase;
using game::PopupBSNCuuThu;
TAVIK_REGISTER(PopupBSNCuuThu, PopupBase) {
    using P = PopupBSNCuuThu;
    c.Field("_Grid", &P::_Grid);
    c.Field("_Person", &P::_Person);
    c.Field("_Title", &P::_Title);
    c.Method("OnBackBtnClick", &P::OnBackBtnClick);
}
