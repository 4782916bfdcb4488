#pragma once
// The older main screen's chapter pages: ChapterItem shows a chapter's background and name and
// either its mission icons at fixed positions per screen ratio, joined by dotted lines, or the
// lock face with the unlock requirement and the experience still missing. MissionIcon selects its
// mission for the screen's panels; MiniIconChapter is a chapter's small icon in the bottom bar.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/CampaignConfig.h"
#include "foundation/GamerInfo.h"

namespace ui {
class UILabel;
class UISprite;
class UITexture;
class TweenScale;
}  // namespace ui

namespace game {

class MissionIcon : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> missonNameRoot;
    engine::Ref<ui::UITexture> textureLock, textureUnlock;
    engine::Ref<ui::UILabel> missionName;
    engine::Ref<ui::UISprite> iconDone;
    engine::Ref<ui::TweenScale> tweenClick;
    int m_MissionIndex = -1;
    int m_ChapterIndex = -1;
    ChapterMissionConfig m_ChapterMissionConfig;
    bool hasConfig = false;
    bool isLock = true;

    // The selected icon of the screen (null when none).
    static engine::Ref<MissionIcon>& currentIcon();

    void SetData(int index, int chapterIndex, const ChapterMissionConfig* chapterMissionConfig,
                 const std::string& name_mission, int offsetH);
    void PlayMission();
    void PlayAnim(bool play);
    void Update() override;
};

class MiniIconChapter : public engine::Behaviour {
public:
    engine::Ref<ui::UISprite> m_CurrentChapterSprite;
    int m_index = 0;
    bool isCurrentChapter = false;

    void SetInfo(int index) { m_index = index; }
    void setCurrentChapter(bool current) { isCurrentChapter = current; }
    void MyClick();
    void Start() override;
    void Update() override;
};

class ChapterItem : public engine::Behaviour {
public:
    using PositionTable = std::array<std::vector<engine::Vector2>, 7>;
    static const PositionTable m_ListMissionIconPositionForScreen3_2;
    static const PositionTable m_ListMissionIconPositionForScreen16_9;
    static const PositionTable m_ListMissionIconPositionForScreen4_3;
    static constexpr float kDotStep = 9;
    static constexpr int kMaxDot = 30;

    engine::Ref<engine::GameObject> group_open, group_lock, group_commingSoon;
    engine::Ref<ui::UITexture> background;
    engine::Ref<ui::UILabel> ChapterName;
    engine::Ref<engine::GameObject> MissionRoot, MissionIconPrefab, DotLineRoot, MissionDotLinePrefab;
    engine::Ref<ui::UILabel> n_titleChaper, n_requite, n_header;
    std::vector<engine::Ref<ui::UILabel>> n_description = std::vector<engine::Ref<ui::UILabel>>(4);
    engine::Ref<ui::UISprite> nsp_avatar, nsp_top;

    int ChapterIndex = 0;
    bool IsInitinated() const { return isInitinated_; }
    ChapterConfig m_ChapterConfig;
    std::vector<engine::Ref<engine::GameObject>> m_ListMissionIcon;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> m_ListDotLine;
    std::vector<engine::Vector2> MissionIconPosition;

    void SetData(const ChapterInfo& info);
    void SetData(int Index);
    void ResetData();
    void OnCurrentMissionClick(int missionIconIndex);
    void PlayLockGroupAnim();
    static bool isOpenChapter(int chapterIndex);
    static bool isUnlockChapter(int chapterIndex);
    engine::GameObject* GetMissionIcon(int index) const;
    void OpenGroupOn();
    void LockGroupOn();
    void OnCommingSoon();
    void OffCommingSoon();
    void SetNewChapterData();
    void CreateChapterParticle() {}
    // The row of a position table for a chapter: later chapters than the table has use its last row.
    static const std::vector<engine::Vector2>& RowFor(const PositionTable& table, int chapter);

private:
    void Fill(int index);
    void CreateMissionItem();
    void SetDotLineData(const engine::Vector3& startPosition, const engine::Vector3& endPosition);
    void PlayAnimMissionIcon();
    void PlayAnimDotLine();
    bool isInitinated_ = false;
};

}  // namespace game
