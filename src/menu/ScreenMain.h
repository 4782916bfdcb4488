#pragma once
// The older generation of the main screen ("GUI/Screens/ScreenMain", screen 3): a frame for the top
// bar, the left column of special events, the right panel with the chosen mission and its Start
// button, the bottom bar with the chapter mini icons and the chapter pager in the middle. It wires
// them together and starts the first chapter's two one-time tutorials.
#include "engine/Component.h"
#include "engine/Object.h"
#include "net/screens/ScreenBase.h"

namespace ui {
class UILabel;
class TweenPosition;
class TweenColor;
}  // namespace ui

namespace game {

class TopGadgetPanel;
class BottomGadgetPanel;
class RightGadgetPanel;
class ChapterScrollView;
class LeftGadgetPanel;

class ScreenMain : public ScreenBase {
public:
    // The live older main screen (null when none).
    static ScreenMain* Instance();
    static void SetInstance(ScreenMain* s);

    engine::Ref<TopGadgetPanel> m_TopGadgetPanel;
    engine::Ref<BottomGadgetPanel> m_BottomGadgetPanel;
    engine::Ref<RightGadgetPanel> m_RightGadgetPanel;
    engine::Ref<ChapterScrollView> m_ChapterScrollView;
    engine::Ref<LeftGadgetPanel> m_LeftGadgetPanel;

    void Init(int totalList, int currentChapter);
    void SetCurrentMissionData(int chapterIndex, int missionIndex);
    void ScrollToPage(int pageIndex);
    void ScrollNextPage();
    void Setup();
    void OnActive() override;
    void Quit();
    void DefaultLayout() {}
    void OnPlayLastRecording() {}

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool leaving_ = false;
};

// An on/off switch of the right panel's template: it only keeps its state.
class TavikOnOffButton : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> TurnOnLb, TurnOffLb;
    engine::Ref<ui::TweenPosition> SliderTweenPosition;
    engine::Ref<ui::TweenColor> SliderTweenColor;
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { isOn_ = on; }
    void SetStatus(bool) {}
    void OnButtonClick() {}

private:
    bool isOn_ = false;
};

}  // namespace game
