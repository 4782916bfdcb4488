#pragma once
// The hub's centre panel: makes the eight containers from their templates and shows one at a time
// (main, campaign, skill trees or base editor; the farm, weekly, player-versus-player and daily
// ones are placeholders that stay hidden).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class GUIScreenMain;
class GUIContainerMain;
class GUIContainerCampaign;
class GUIContainerUnlockSystem;
class GUIContainerPlaceholder;

enum class GUI_CONTAINER_TYPE {
    MAIN = 0,
    CAMPAIGN = 1,
    FARM = 2,
    WEEKLY = 3,
    PVP = 4,
    UNLOCK_SYSTEM = 5,
    DAILY = 6,
    BOSS = 7,
    BASE = 8
};

class CenterGadgetPanel : public engine::Behaviour {
public:
    engine::Ref<GUIScreenMain> _screenMain;
    // The container templates (set in the screen's template).
    engine::Ref<engine::GameObject> MainPrefab, CampaignPrefab, FarmPrefab, WeeklyPrefab, PVPPrefab,
        UnlockSystemPrefab, DailyPrefab, BasePrefab;
    // The containers made from them.
    engine::Ref<GUIContainerMain> MainContainer;
    engine::Ref<GUIContainerCampaign> CampaignContainer;
    engine::Ref<GUIContainerPlaceholder> FarmContainer, WeeklyContainer, PVPContainer, DailyContainer;
    engine::Ref<GUIContainerUnlockSystem> UnlockSystemContainer;
    // The base editor's container object (the base mode fills it).
    engine::Ref<engine::GameObject> BaseContainer;

    engine::GameObject* CurrentContainer() const { return _currentCotainer.get(); }
    // The old current container becomes the previous one.
    void SetCurrentContainer(engine::GameObject* go);
    engine::GameObject* PreviousContainer() const { return _previousContainer.get(); }
    void SetPreviousContainer(engine::GameObject* go) { _previousContainer = go; }
    bool IsDisplayingMain() const { return isDisplayingMain_; }

    void Init(GUIScreenMain* screenMain);
    void StartInit();
    void EndInit() {}
    bool CheckDisplayCampaign() const;
    void DisplayMain();
    void DisplayDirectCampaign();
    void DisplayCampain();
    void DisplayUnlockSystem();
    void DisplayBase();
    // The current container is the one of that type (MAIN, CAMPAIGN, UNLOCK_SYSTEM or BASE; any
    // other type answers false).
    bool CheckCurrentContainer(GUI_CONTAINER_TYPE type_container) const;

    void Start() override;

private:
    engine::GameObject* ContainerOf(GUI_CONTAINER_TYPE type) const;
    // Shows `shown`, hides `hidden`, makes `shown` current.
    void Switch(engine::GameObject* shown, std::initializer_list<engine::GameObject*> hidden,
                bool backButton);
    void DailyBossCooldown();

    engine::Ref<engine::GameObject> _currentCotainer;
    engine::Ref<engine::GameObject> _previousContainer;
    bool isDisplayingMain_ = false;
};

// The farm, weekly, player-versus-player and daily containers: made and kept hidden; nothing more.
class GUIContainerPlaceholder : public engine::Behaviour {
public:
    void Init() {}
};
class GUIContainerFarm : public GUIContainerPlaceholder {};
class GUIContainerWeekly : public GUIContainerPlaceholder {};
class GUIContainerPVP : public GUIContainerPlaceholder {};
class GUIContainerDaily : public GUIContainerPlaceholder {};

}  // namespace game
