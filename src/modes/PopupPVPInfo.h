#pragma once
// The entry popup of player-versus-player matches ("GUI/Popup/PopupPVPInfo"): the player's rank,
// the rank points between the thresholds of the current and the next rank, what a win and a loss
// are worth, the energy cost, and the golden weapons of the next rank on a carousel of 3D boxes
// that the step buttons turn and the detail button opens. Go sends the start request of a match;
// its reply opens the pre-match popup and closes this one.
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupBase.h"

namespace engine {
class Light;
}
namespace ui {
class UILabel;
class UISprite;
class UIProgressBar;
class UIWidget;
class UIButton;
}  // namespace ui

namespace game {

class PopupPVPInfo : public PopupBase {
public:
    static constexpr const char* REWARD_FOLDER_PATH = "Prefabs/GoldenWeapon/";

    engine::Ref<engine::GameObject> processGroup;
    engine::Ref<ui::UISprite> icon_currentRank, icon_currentRank2, icon_nextRank;
    engine::Ref<ui::UILabel> lb_title, lb_description, lb_description2, lb_yourRankText, lb_currentRank,
        lb_rewardText, lb_nextRankText, lb_currentRankNumber, lb_btnGoText, lb_btnGoStatmina,
        lb_nextRankPoint, lb_lastRankPoint;
    engine::Ref<engine::GameObject> _particle;
    engine::Ref<ui::UIProgressBar> pb_rank;
    engine::Ref<engine::GameObject> _root3DModel, Box3dPrefab;
    engine::Ref<engine::GameObject> btnCloseRewardDetail;
    engine::Ref<ui::UIWidget> widgetBound;
    engine::Ref<engine::GameObject> btnLeft, btnRight, btnGo;
    engine::Ref<ui::UIButton> RewardGunShowBtn;

    std::vector<engine::Ref<engine::GameObject>> listBox3D;
    engine::Vector3 start_reward_position{0, 0, 0};
    engine::Vector3 offset_reward_position{0, 0, -12};
    PVPRankEnum currentRank = PVPRankEnum::DONG;
    int currentRankPoint = 0;
    std::vector<engine::Ref<engine::Light>> lights;
    bool showTut = false;
    bool isZoom = false;

    static engine::Ref<PopupPVPInfo>& instance();
    static PopupPVPInfo* Create();
    static void DestroyPopup();

    void SetInfo();
    void SetText();
    void SetIcon();
    bool IsMaxRank() const;

    // The golden weapons a rank unlocks (none when the rank names no weapon class).
    static std::optional<std::vector<WeaponName>> GetRewardFromRank(int rank);
    static std::vector<WeaponMode> GetWeaponModeFromPVPRank(int rank);
    static std::vector<WeaponName> GetWeaponNameFromMode(WeaponMode mode);
    // One box of `Box3dPrefab` per weapon under `root3DModel`, each with its model; then hides the
    // template. Nothing for no weapons or no root.
    static void LoadModelRewardFromName(const std::optional<std::vector<WeaponName>>& listReward,
                                        engine::GameObject* root3DModel, engine::GameObject* Box3dPrefab,
                                        std::vector<engine::Ref<engine::GameObject>>& listBox3D);
    // Puts the boxes in a row from `start`, `offset` apart, their model colliders on as `collide`.
    static void LayOutBoxes(const std::vector<engine::Ref<engine::GameObject>>& boxes, engine::Vector3 start,
                            engine::Vector3 offset, bool collide);

    // The bar's value between two thresholds: 1 when they are equal (the top rank).
    static float RankProgress(int points, int currentThreshold, int nextThreshold);

    void OnGoBtnClick();
    void OnCloseBtnClick();
    void OnShowRewardDetailClick();
    void OnMoveLeftClick();
    void OnMoveRightClick();
    void OnNextRightClick() {}
    void OnBackBtnClick() override;

    void Update() override;

private:
    void SwitchSceneLights();
};

}  // namespace game
