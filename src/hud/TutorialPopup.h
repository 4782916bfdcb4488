#pragma once
// The tutorial overlay: leads the player through a named tutorial one step at a time, in the menu
// scene and in mission scenes alike. A step shows a localized message, optionally a guide
// character, a voice line and a second picture, and either points an animated arrow at one control
// while four boxes block every touch except on that control, or shows a message over a dimmed
// screen that any tap dismisses. Callers decide when a step is done.
//
//   TutorialPopup::Create("C1L1");      // no step runs yet
//   TutorialPopup::instance()->ShowTutorialAtIndex(0);
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "foundation/PopupBase.h"
#include "hud/TutorialConfig.h"
#include "missionapi/IHud.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"
#include "ui/UITouchCollider.h"

namespace game {

class TutorialPopup : public PopupBase, public ITutorialPopup {
public:
    static constexpr const char* kTextGroup = "TextGroup";
    static inline const engine::Vector3 LeftLocation{-270, 150, 0};
    static inline const engine::Vector3 RightLocation{320, -50, 0};
    static inline const engine::Vector3 InGUI2DLocation{0, 60, 0};
    static inline const engine::Vector3 CenterLocation{0, 150, 0};
    static inline const engine::Vector3 OffsetPos{0, 1580, -500};
    static inline const engine::Vector3 OffsetPosSameLayer{0, 0, -500};
    static inline const engine::Vector3 MessageOffset{0, 50, 0};

    // ---- parts of the template
    engine::Ref<engine::GameObject> totalGroup;
    engine::Ref<ui::UILabel> text;
    engine::Ref<engine::GameObject> NhanVatGroup;
    engine::Ref<engine::GameObject> arrowGroup;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> TapToNextLb;
    engine::Ref<ui::UISprite> BlackBackgroundSprite;
    std::vector<engine::Ref<ui::UITouchCollider>> boxColliders;  // left, right, above, below
    engine::Ref<ui::UISprite> SecondSprite;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::GameObject> animTut;  // optional
    bool isAutoShowNext = false;

    // ---- state
    std::string m_CurrentTut;
    TutorialDefinitions m_dicTutorial;
    int index = -1;
    float time = 0;
    std::string targetPath;
    engine::Ref<engine::Transform> targetTransform;
    engine::Vector3 size{0, 0, -1};
    engine::Ref<ui::UIRoot> root;
    float screenHeight = 720;
    float screenWidth = 1280;

    // The live overlay, or null.
    static TutorialPopup* instance();
    // Releases a live overlay, opens "GUI/Popup/TutorialPopup" and reads the definitions; no step
    // runs until a caller shows one. Null when the template is missing.
    static TutorialPopup* Create(const std::string& tutName);
    static void Release();

    // ---- ITutorialPopup
    bool isShowing() const override;
    const std::string& CurrentTut() const override { return m_CurrentTut; }
    int GetTutorialCurrentIndex() const override { return index; }
    float GetTimeShowCurrentTut() const override { return time; }
    void Hide() override;
    void Show() override;
    void ShowNextTutorial() override;
    void ShowTutorialAtIndex(int index) override;

    void Hide(float delay);
    engine::Routine ShowNextTutorialWithDelay(float delay);
    void OnCloseClick();
    void OnTextGroupClick();
    void OnBlackBackgroundClick();
    void OnBackBtnClick() override {}
    // The current target is the message group.
    bool IsMessageStep() const;

    void Update() override;
    void OnDestroy() override;

private:
    // Shows step `index`, ending the routines of the step before.
    void StartStep();
    engine::Routine StepRoutine(int stepIndex);
    engine::Routine PlayVoice(std::string name);
    engine::Routine HideAfter(float delay);
    void SetUpArrow(const std::string& posArrow);
    void FindTarget();
    void OnMessageTap();

    engine::Coroutine stepRoutine_;
    engine::Coroutine voiceRoutine_;
};

}  // namespace game
