/*
 * Builds the player-versus-player entry popup from the profile's rank and points and the "Other"
 * table. SetInfo drives it: it dims the scene's lights, fills texts and icons, then either
 * rearranges the popup for the top rank or fills the progress bar and builds the reward boxes. The
 * boxes in listBox3D are what the step and detail buttons act on later. Opening also changes state
 * outside the popup, namely the scene lights and the box counter of Box3D_Reward, so closing has
 * to go through DestroyPopup, which puts both back.
 */
#include "modes/PopupPVPInfo.h"

#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupManager.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "modes/Box3D_Reward.h"
#include "modes/SideModeHelpers.h"
#include "modes/SideModeOperations.h"
#include "ui/TweenAlpha.h"
#include "ui/UIAnchor.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;
using namespace sidemodes;

namespace {

// Used twice: lights on this layer stay on while the popup is open, and the reward models are
// moved to it.
constexpr const char* kRewardLayer = "GUIPopup";

void SetColliderOf(GameObject* root, bool on) {
    if (!root) return;
    if (auto* c = root->GetComponent<Collider>()) c->SetEnabled(on);
}

// Finds the placement row of a weapon by comparing the enum's name with CodeName, so the table
// must spell the names exactly as the enum does. The result points into the table and is null when
// the table or the row is missing.
const RewardInfoConfig* RewardRow(WeaponName weapon) {
    const auto& table = ConfigManager::instance().RewardInfoCfgList();
    if (!table) return nullptr;
    const std::string_view name = EnumName(weapon);
    for (const RewardInfoConfig& row : *table)
        if (row.CodeName == name) return &row;
    return nullptr;
}

}  // namespace

Ref<PopupPVPInfo>& PopupPVPInfo::instance() {
    return World::Current().Singleton<PopupPVPInfo>();
}

PopupPVPInfo* PopupPVPInfo::Create() {
    // Closing the old popup first turns its lights back on and zeroes the box counter before the
    // new one records the lights and counts its own boxes.
    if (instance()) DestroyPopup();
    Track("PvpOpen");
    return OpenInstance<PopupPVPInfo>(instance(), "PopupPVPInfo", [](PopupPVPInfo& p) { p.SetInfo(); });
}

void PopupPVPInfo::DestroyPopup() {
    PopupPVPInfo* p = instance().get();
    if (!p) return;
    // Done before the close because the list of lights belongs to the popup. A light may have gone
    // with its scene in the meantime, hence the test of each reference.
    for (const Ref<Light>& light : p->lights)
        if (light) light->gameObject()->SetActive(true);
    // LoadModelRewardFromName raises this shared counter once per box; left as it is, the next
    // popup would count on from the old boxes.
    Box3D_Reward::Numberinstance() = 0;
    CloseInstance(instance(), true);
}

// Every number gets at least one class, since unlisted ranks fall back to pistols. MASTER is the
// one rank with two classes.
std::vector<WeaponMode> PopupPVPInfo::GetWeaponModeFromPVPRank(int rank) {
    switch (rank) {
        case static_cast<int>(PVPRankEnum::VANG):
            return {WeaponMode::SMG};
        case static_cast<int>(PVPRankEnum::BACHKIM):
            return {WeaponMode::SHOTGUN};
        case static_cast<int>(PVPRankEnum::KIMCUONG):
            return {WeaponMode::ASSAULT_RIFLE};
        case static_cast<int>(PVPRankEnum::MASTER):
            return {WeaponMode::RPG7, WeaponMode::SNIPER};
        default:
            return {WeaponMode::PISTOL};  // DONG, BAC and any value past the last rank
    }
}

std::vector<WeaponName> PopupPVPInfo::GetWeaponNameFromMode(WeaponMode mode) {
    switch (mode) {
        case WeaponMode::PISTOL:
            return {WeaponName::PISTOL_GLOCK17, WeaponName::PISTOL_MAKAROV, WeaponName::PISTOL_P228};
        case WeaponMode::SMG:
            return {WeaponName::SMG_BIZON, WeaponName::SMG_UMP45, WeaponName::SMG_VITYAZ};
        case WeaponMode::SHOTGUN:
            return {WeaponName::SHOTGUN_KS23, WeaponName::SHOTGUN_MOSSBERG500, WeaponName::SHOTGUN_SAIGA12};
        case WeaponMode::ASSAULT_RIFLE:
            return {WeaponName::AR_AK12, WeaponName::AR_AK47, WeaponName::AR_M4A1};
        case WeaponMode::RPG7:
            return {WeaponName::AT_RPG7, WeaponName::AT_SMAW};
        case WeaponMode::SNIPER:
            return {WeaponName::SR_AWP, WeaponName::SR_G3};
        default:
            return {};
    }
}

// Joins the weapons of all classes of the rank in order. MASTER gives four: the two of RPG7 first,
// then the two of SNIPER; KIMCUONG gives the three assault rifles.
std::optional<std::vector<WeaponName>> PopupPVPInfo::GetRewardFromRank(int rank) {
    const std::vector<WeaponMode> modes = GetWeaponModeFromPVPRank(rank);
    if (modes.empty()) return std::nullopt;
    std::vector<WeaponName> weapons;
    for (WeaponMode m : modes)
        for (WeaponName w : GetWeaponNameFromMode(m)) weapons.push_back(w);
    return weapons;
}

void PopupPVPInfo::LoadModelRewardFromName(const std::optional<std::vector<WeaponName>>& listReward,
                                           GameObject* root3DModel, GameObject* Box3dPrefab,
                                           std::vector<Ref<GameObject>>& listBox3D) {
    // Returns before the list is cleared, so a call with no weapons or no root leaves the caller's
    // earlier boxes in place.
    if (!listReward || listReward->empty() || !root3DModel) return;
    listBox3D.clear();
    if (!Box3dPrefab) {
        Log::Warn("PopupPVPInfo: no reward box template: no reward is shown");
        return;
    }
    const int rewardLayer = LayerMask::NameToLayer(kRewardLayer);
    for (WeaponName weapon : *listReward) {
        const std::string name(EnumName(weapon));
        const RewardInfoConfig* row = RewardRow(weapon);
        if (!row)
            Log::Warn("PopupPVPInfo: the \"PVPRewardInfor\" table has no row of {}: shown as placed", name);
        GameObject* box = Instantiate(Box3dPrefab, root3DModel->transform());
        // Rotation and scale are reset after parenting so that each copy starts out aligned with
        // the root; the position is left to LayOutBoxes.
        box->transform()->SetLocalRotation(Quaternion::identity);
        box->transform()->SetLocalScale(Vector3::one);
        // A copy takes over the template's active state, and the template may already be hidden by
        // an earlier call.
        box->SetActive(true);
        auto* reward = box->GetComponent<Box3D_Reward>();
        if (reward && reward->lb_name) reward->lb_name->SetText(Text("Golden_" + name));
        GameObject* model = nullptr;
        // The enum's name is also the resource name: AR_AK47 is loaded from
        // "Prefabs/GoldenWeapon/AR_AK47". If the model is missing, the box still stands, with its
        // name label, and still takes a place in the row.
        if (GameObject* proto = Resources::Load<GameObject>(std::string(REWARD_FOLDER_PATH) + name)) {
            Transform* parent = reward && reward->Root_3D ? reward->Root_3D->transform() : box->transform();
            model = Instantiate(proto, parent);
        } else {
            Log::Warn("PopupPVPInfo: no golden model \"{}{}\"", REWARD_FOLDER_PATH, name);
        }
        if (model) {
            // The row corrects the position and size of each model; without one the model sits at
            // the parent's origin at scale 1.
            model->transform()->SetLocalPosition(row ? row->LocalPos.ToVector3() : Vector3::zero);
            model->transform()->SetLocalScale(Vector3::one * (row ? row->LocalScale : 1.0f));
            model->transform()->SetLocalRotation(Quaternion::identity);
            // A negative number means that the layer does not exist; the model then keeps its own
            // layer.
            if (rewardLayer >= 0) model->SetLayer(rewardLayer);
        }
        ++Box3D_Reward::Numberinstance();
        listBox3D.emplace_back(box);
    }
    Box3dPrefab->SetActive(false);
}

void PopupPVPInfo::LayOutBoxes(const std::vector<Ref<GameObject>>& boxes, Vector3 start, Vector3 offset,
                               bool collide) {
    // The start is a copy, so moving it on does not touch the popup's field. From z 0 with an
    // offset of -12, three boxes land at 0, -12 and -24. A missing box is skipped before the step,
    // so it leaves no gap.
    for (const Ref<GameObject>& box : boxes) {
        if (!box) continue;
        box->transform()->SetLocalPosition(start);
        start = start + offset;
        if (auto* reward = box->GetComponent<Box3D_Reward>()) SetColliderOf(reward->Root_3D.get(), collide);
    }
}

float PopupPVPInfo::RankProgress(int points, int currentThreshold, int nextThreshold) {
    // Equal thresholds would divide by zero. Otherwise the result is not clamped: between 100 and
    // 300, 150 points give 0.25, but 80 points give -0.1.
    if (nextThreshold == currentThreshold) return 1;
    return (static_cast<float>(points) - static_cast<float>(currentThreshold)) /
           (static_cast<float>(nextThreshold) - static_cast<float>(currentThreshold));
}

bool PopupPVPInfo::IsMaxRank() const {
    // Compared with "at least", so a rank value beyond MASTER also counts as the top.
    return static_cast<int>(currentRank) >= static_cast<int>(PVPRankEnum::MASTER);
}

void PopupPVPInfo::SwitchSceneLights() {
    lights.clear();
    const int popupLayer = LayerMask::NameToLayer(kRewardLayer);
    for (Light* light : FindObjectsOfType<Light>()) {
        // Recorded whether or not it is switched off, so DestroyPopup later activates every light
        // found here.
        lights.emplace_back(light);
        if (light->gameObject()->layer() != popupLayer) light->gameObject()->SetActive(false);
    }
}

void PopupPVPInfo::SetInfo() {
    SwitchSceneLights();
    const GamerInfo* g = Profile();
    // Without a profile the popup shows the lowest values: DONG and 0 points. Both fields must be
    // set before SetText and SetIcon, which read them.
    currentRank = g ? g->PVPRank : PVPRankEnum::DONG;
    currentRankPoint = g ? g->PVPRankPoint : 0;
    SetText();
    SetIcon();

    const OtherConfig* other = Other();
    const std::vector<int> empty;
    const std::vector<int>& thresholds = other ? other->PvPRankUpPoint : empty;
    const int rank = static_cast<int>(currentRank);
    // A rank without a threshold of its own is shown as the top rank: nothing to reach beyond it.
    const bool top = IsMaxRank() || rank < 0 || rank >= static_cast<int>(thresholds.size());
    // Also taken when the table is missing, since the threshold list is then empty. This layout
    // has no progress bar and builds no boxes, so listBox3D stays as it was.
    if (top) {
        if (!IsMaxRank())
            Log::Warn("PopupPVPInfo: \"PvPRankUpPoint\" has no threshold of rank {}: shown as the top rank",
                      rank);
        menu::SetActive(processGroup, false);
        // Replaces the medal that SetIcon has just set, which matters for a rank that is only
        // shown as the top one.
        SetSprite(icon_currentRank, MedalSprite(static_cast<int>(PVPRankEnum::MASTER)));
        if (icon_currentRank) icon_currentRank->transform()->SetLocalPosition({0, 80, 0});
        if (lb_currentRank) {
            lb_currentRank->transform()->SetLocalPosition({0, -12.5f, 0});
            lb_currentRank->color = Color(Color32(255, 174, 0, 255));
            // Appends to the rank name written by SetText, so SetText has to run first; with 2500
            // points the label ends in " [2500]".
            lb_currentRank->SetText(lb_currentRank->text() + " [" + std::to_string(currentRankPoint) + "]");
        }
        if (lb_description) lb_description->transform()->SetLocalPosition({-245, -50, 0});
        if (_particle && icon_currentRank) {
            // The effect becomes a child of the medal and is then centred on it, so it follows the
            // medal's new place.
            _particle->transform()->SetParent(icon_currentRank->transform(), false);
            _particle->transform()->SetLocalPosition(Vector3::zero);
        }
        if (widgetBound) widgetBound->SetDimensions(700, 520);
        menu::SetActive(lb_description2, false);
        menu::SetActive(lb_yourRankText, false);
        if (btnGo) btnGo->transform()->SetLocalPosition({0, -200, 0});
        return;
    }
    // With thresholds 0, 100 and 300, rank 1 compares 100 with 300. Rank 2 has no later entry and
    // is compared with itself, which RankProgress shows as a full bar.
    const int nextIndex = rank < static_cast<int>(thresholds.size()) - 1 ? rank + 1 : rank;
    const int current = thresholds[static_cast<std::size_t>(rank)];
    const int next = thresholds[static_cast<std::size_t>(nextIndex)];
    sidemodes::SetText(lb_lastRankPoint, std::to_string(current));
    sidemodes::SetText(lb_nextRankPoint, std::to_string(next));
    if (pb_rank) pb_rank->SetValue(RankProgress(currentRankPoint, current, next));
    // The rewards follow the same index as the right end of the bar, so at the last threshold they
    // are those of the current rank.
    LoadModelRewardFromName(GetRewardFromRank(nextIndex), _root3DModel.get(), Box3dPrefab.get(), listBox3D);
    // isZoom is false on a new popup, so the models start with their colliders off until the
    // detail button is pressed.
    LayOutBoxes(listBox3D, start_reward_position, offset_reward_position, isZoom);
    menu::SetActive(btnCloseRewardDetail, false);
    menu::SetActive(processGroup, true);
}

// This member hides the helper of the same name inside the class, which is why the calls below
// need the sidemodes prefix. A missing table shows 0 for the win points, the loss points and the
// cost.
void PopupPVPInfo::SetText() {
    const OtherConfig* other = Other();
    sidemodes::SetText(lb_title, Text("PopupPVPInfo_title"));
    SetTypedText(lb_description, Text("PopupPVPInfo_description"));
    SetTypedText(lb_description2, Format("PopupPvpInfo_des2", other ? other->PvPWinPoint : 0,
                                         other ? other->PVPLosePoint : 0));
    sidemodes::SetText(lb_yourRankText, Text("PopupPVPInfo_yourRank"));
    sidemodes::SetText(lb_currentRank, RankDisplayName(currentRank));
    sidemodes::SetText(lb_rewardText, Text("PopupPVPInfo_reward"));
    sidemodes::SetText(lb_nextRankText, Text("PopupPVPInfo_nextRank"));
    sidemodes::SetText(lb_currentRankNumber, std::to_string(currentRankPoint));
    sidemodes::SetText(lb_btnGoText, Text("PopupPVPInfo_GO"));
    sidemodes::SetText(lb_btnGoStatmina, std::to_string(other ? other->PVPTheLuc : 0));
}

void PopupPVPInfo::SetIcon() {
    const int rank = static_cast<int>(currentRank);
    SetSprite(icon_currentRank, MedalSprite(rank));
    SetSprite(icon_currentRank2, MedalSprite(rank));
    // At the top rank there is no next medal to ask for, and the icon is left alone.
    if (!IsMaxRank()) SetSprite(icon_nextRank, MedalSprite(rank + 1));
    PopupManager* manager = PopupManager::instance();
    if (manager && manager->camPopup)
        for (GameObject* arrow : {btnLeft.get(), btnRight.get()})
            if (auto* anchor = arrow ? arrow->GetComponent<ui::UIAnchor>() : nullptr)
                anchor->container = manager->camPopup->gameObject();
}

// Switches between the row and the detail view. Each press flips isZoom, and the colliders and the
// close button take its new value, while the name labels only reverse their fade and so rely on
// starting in step with it.
void PopupPVPInfo::OnShowRewardDetailClick() {
    Track("PvpViewReward");
    isZoom = !isZoom;
    for (const Ref<GameObject>& box : listBox3D) {
        auto* reward = box ? box->GetComponent<Box3D_Reward>() : nullptr;
        if (!reward) continue;
        if (auto* fade =
                reward->lb_name ? reward->lb_name->gameObject()->GetComponent<ui::TweenAlpha>() : nullptr) {
            // The fade may be disabled at rest, so it is enabled before it is turned around.
            fade->SetEnabled(true);
            fade->Toggle();
        }
        SetColliderOf(reward->Root_3D.get(), isZoom);
    }
    menu::SetActive(btnCloseRewardDetail, isZoom);
}

// Each box makes its own step; with no boxes, as in the top rank's layout, a press does nothing.
void PopupPVPInfo::OnMoveLeftClick() {
    for (const Ref<GameObject>& box : listBox3D)
        if (auto* reward = box ? box->GetComponent<Box3D_Reward>() : nullptr) reward->MoveLeft();
}

void PopupPVPInfo::OnMoveRightClick() {
    for (const Ref<GameObject>& box : listBox3D)
        if (auto* reward = box ? box->GetComponent<Box3D_Reward>() : nullptr) reward->MoveRight();
}

void PopupPVPInfo::OnGoBtnClick() {
    if (Tutorial::IsShowing("Tut_PVP")) Tutorial::Next();
    const OtherConfig* other = Other();
    if (EnergyShort(other ? other->PVPTheLuc : 0)) {
        // The popup closes before the energy popup opens, and nothing after this line uses a
        // member of it.
        DestroyPopup();
        OpenEnergyPopup();
        return;
    }
    menu::SetActive(processGroup, false);
    StartMission(MISSION_TYPE::PVP);
}

void PopupPVPInfo::OnCloseBtnClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    DestroyPopup();
}

void PopupPVPInfo::OnBackBtnClick() {
    OnCloseBtnClick();
}

void PopupPVPInfo::Update() {
    if (!showTut && Tutorial::IsShowing("Tut_PVP")) {
        Tutorial::Next();
        showTut = true;
    }
    // Set again on each frame, so the button comes back by itself once the tutorial is gone.
    if (RewardGunShowBtn) RewardGunShowBtn->SetIsEnabled(!Tutorial::Showing());
}

}  // namespace game

using game::PopupBase;
using game::PopupPVPInfo;
// Registers the template's references, the two layout vectors and the click handlers. State worked
// out at run time, such as the rank, the lights and listBox3D, is left out.
TAVIK_REGISTER(PopupPVPInfo, PopupBase) {
    c.Field("processGroup", &PopupPVPInfo::processGroup);
    c.Field("icon_currentRank", &PopupPVPInfo::icon_currentRank);
    c.Field("icon_currentRank2", &PopupPVPInfo::icon_currentRank2);
    c.Field("icon_nextRank", &PopupPVPInfo::icon_nextRank);
    c.Field("lb_title", &PopupPVPInfo::lb_title);
    c.Field("lb_description", &PopupPVPInfo::lb_description);
    c.Field("lb_description2", &PopupPVPInfo::lb_description2);
    c.Field("lb_yourRankText", &PopupPVPInfo::lb_yourRankText);
    c.Field("lb_currentRank", &PopupPVPInfo::lb_currentRank);
    c.Field("lb_rewardText", &PopupPVPInfo::lb_rewardText);
    c.Field("lb_nextRankText", &PopupPVPInfo::lb_nextRankText);
    c.Field("lb_currentRankNumber", &PopupPVPInfo::lb_currentRankNumber);
    c.Field("lb_btnGoText", &PopupPVPInfo::lb_btnGoText);
    c.Field("lb_btnGoStatmina", &PopupPVPInfo::lb_btnGoStatmina);
    c.Field("lb_nextRankPoint", &PopupPVPInfo::lb_nextRankPoint);
    c.Field("lb_lastRankPoint", &PopupPVPInfo::lb_lastRankPoint);
    c.Field("_particle", &PopupPVPInfo::_particle);
    c.Field("pb_rank", &PopupPVPInfo::pb_rank);
    c.Field("_root3DModel", &PopupPVPInfo::_root3DModel);
    c.Field("Box3dPrefab", &PopupPVPInfo::Box3dPrefab);
    c.Field("btnCloseRewardDetail", &PopupPVPInfo::btnCloseRewardDetail);
    c.Field("widgetBound", &PopupPVPInfo::widgetBound);
    c.Field("btnLeft", &PopupPVPInfo::btnLeft);
    c.Field("btnRight", &PopupPVPInfo::btnRight);
    c.Field("btnGo", &PopupPVPInfo::btnGo);
    c.Field("RewardGunShowBtn", &PopupPVPInfo::RewardGunShowBtn);
    c.Field("start_reward_position", &PopupPVPInfo::start_reward_position);
    c.Field("offset_reward_position", &PopupPVPInfo::offset_reward_position);
    c.Method("OnGoBtnClick", &PopupPVPInfo::OnGoBtnClick);
    c.Method("OnCloseBtnClick", &PopupPVPInfo::OnCloseBtnClick);
    c.Method("OnShowRewardDetailClick", &PopupPVPInfo::OnShowRewardDetailClick);
    c.Method("OnMoveLeftClick", &PopupPVPInfo::OnMoveLeftClick);
    c.Method("OnMoveRightClick", &PopupPVPInfo::OnMoveRightClick);
    c.Method("OnNextRightClick", &PopupPVPInfo::OnNextRightClick);
    c.Method("OnBackBtnClick", &PopupPVPInfo::OnBackBtnClick);
}
