#pragma once
// The left column of the older main screen: the farm, weekly-event and player-versus-player
// buttons, built from one template, each showing whether its mode is open (the weekly one counts
// down to the next event); a click opens the mode's popup or the lock message.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/TimeSpan.h"

namespace ui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace ui

namespace game {

enum class SpecicalEventType { FARM = 1, WEEK = 2, PVP = 3 };

class SpecialEventButton : public engine::Behaviour {
public:
    static constexpr const char* RESOURCE_FOLDER = "GUI/Texture/SpecialEventButton/";

    engine::Ref<ui::UITexture> texture_Normal, texture_Grayscale;
    engine::Ref<ui::UILabel> lb_Center, lb_Bottom;
    engine::Ref<ui::UISprite> sp_bottom, sp_clock;
    engine::Ref<engine::GameObject> effect;
    SpecicalEventType _type = SpecicalEventType::FARM;
    bool _isLock = true;

    // `clickTarget` / `clickMethod`: the click action appended to the button's click list.
    void SetData(SpecicalEventType type, const std::string& textureName, const std::string& text_center,
                 const std::string& text_bottom, engine::GameObject* clickTarget,
                 const std::string& clickMethod, bool isNeedtoWait);
    void SetColorBottom(SpecicalEventType type, bool isNeedtoWait);
    void SetParticles(SpecicalEventType type, bool active);
    void SetLook(bool isLock);
    bool IsLook() const { return _isLock; }
    void Lock();
    void Unlock();
    void OnTimer(platform::TimeSpan remaining);
    engine::Routine CountdownTimer(platform::TimeSpan remaining);
};

class LeftGadgetPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> m_rootEvent;
    engine::Ref<engine::GameObject> EventButtonPrefab;
    int currentChapter = 0;
    std::vector<engine::Ref<SpecialEventButton>> list_SpecialEventButton;
    engine::Vector3 _startPos{88, 0, 0};
    engine::Vector3 _offset{192, 0, 0};

    void Init();
    void CreateEvent(SpecicalEventType type);
    bool isFarmLocked() const;
    bool isFarmHighlight() const;
    bool CheckWeekly() const;
    bool CheckPVP() const;
    void SetChapter(int chapterIndex) { currentChapter = chapterIndex; }
    void OnFarmClick();
    void OnEventWeekClick();
    void OnEventPVPClick();
    void TurnOff();
    void TurnOn();

private:
    std::vector<engine::Ref<engine::GameObject>> buttons_;  // every object made, filled or not
};

}  // namespace game
