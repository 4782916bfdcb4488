#pragma once
// A mission icon of a chapter page of the campaign container: the mission's picture and name, the
// cleared and lock marks; a tap opens the start-mission popup. A locked icon takes no taps.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/CampaignConfig.h"

namespace ui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace ui

namespace game {

class GUIMissionIcon : public engine::Behaviour {
public:
    static constexpr const char* kTextureFolder = "GUI/Texture/MissionIcon/";

    engine::Ref<ui::UITexture> textureLock, textureUnlock;
    engine::Ref<ui::UILabel> missionName;
    engine::Ref<ui::UISprite> iconDone, iconLock, bkg_bottom;
    std::vector<engine::Color> color_bottom;

    int m_MissionIndex = -1;
    int m_ChapterIndex = -1;
    ChapterMissionConfig m_ChapterMissionConfig;
    bool isLock = true;
    float _timeDelayToDisplay = 0;

    void Init(int index, int chapterIndex, const ChapterMissionConfig& chapterMissionConfig,
              const std::string& name_mission, float timeDelayToDisplay);
    engine::Routine PlayAllTween(float timeDelay);
    void StartDisplay();
    void ResetAllTween();
    void OnClick();

    void Update() override;
};

}  // namespace game
