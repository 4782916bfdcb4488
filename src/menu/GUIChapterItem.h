#pragma once
// A chapter tab of the campaign container's strip: the chapter's number, name, background and lock
// look; a tap selects the chapter when it is reachable.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/GamerInfo.h"

namespace ui {
class UILabel;
class UISprite;
class TweenColor;
class TweenAlpha;
}  // namespace ui

namespace game {

class GUIContainerCampaign;

class GUIChapterItem : public engine::Behaviour {
public:
    engine::Ref<ui::UISprite> bkg, sp_bound, sp_muiTen;
    engine::Ref<engine::GameObject> group_bottom;
    engine::Ref<ui::UILabel> lb_index, lb_name;
    engine::Ref<ui::UISprite> sp_lock;
    engine::Ref<ui::TweenColor> color_lock;
    engine::Ref<ui::TweenAlpha> tweenA;
    engine::Color color_selected{1 / 255.0f, 107 / 255.0f, 168 / 255.0f, 1};
    engine::Color color_selected_2{1 / 255.0f, 107 / 255.0f, 168 / 255.0f, 1};
    engine::Color color_deselected{37 / 255.0f, 60 / 255.0f, 78 / 255.0f, 1};

    engine::Ref<GUIContainerCampaign> _parent;
    ChapterInfo _data;
    bool hasData = false;
    bool isInit = false;
    bool isSelected = false;

    void Init(GUIContainerCampaign* parent, const ChapterInfo& data);
    void ResetToDefault();
    void SetDisplay();
    void PreSelect();
    void OnSelected();
    void OnDeselected();
    void OnClick();

private:
    // The template's fade delay, kept so that each set-up staggers from it afresh.
    float baseDelay_ = -1;
};

}  // namespace game
