/*
 * Draws one chapter tab in one of three looks, open, next to unlock or further locked, and turns a
 * tap into a chapter change on the parent container. Init must come first, since it stores the
 * parent and record that the other methods read and sets the flag SetDisplay waits for.
 * ResetToDefault then hides the tab and rewinds its tweens, and SetDisplay shows it and plays
 * them. Selection has two stages: PreSelect only colours the tab, and OnSelected marks it once the
 * container's camera has arrived.
 */
#include "menu/GUIChapterItem.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/Serialize.h"
#include "foundation/AutoType.h"
#include "foundation/UlqDebug.h"
#include "menu/GUIContainerCampaign.h"
#include "menu/MenuHelpers.h"
#include "net/HTTP.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenColor.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

void GUIChapterItem::Init(GUIContainerCampaign* parent, const ChapterInfo& data) {
    _parent = parent;
    _data = data;
    hasData = true;
    const int i = data.ChapterIdx;
    const int latest = GUIContainerCampaign::Latest();
    const std::string index = menu::Text("ChapterLb") + " " + std::to_string(i + 1);
    menu::SetText(lb_index, index);
    const std::string name = menu::Text(fmt::format("Chapter_{}_Name", i));
    menu::SetText(lb_name, name);
    if (lb_name)
        if (auto* typer = lb_name->gameObject()->GetComponent<AutoType>()) typer->SetText(name, false);
    gameObject()->SetName(index);
    // With latest at 2, tabs 0 to 2 are open, tab 3 gets its own background plus the lock, and
    // tabs from 4 on share the locked background with the bottom group hidden. Sprite names count
    // from 1, so chapter 0 uses bgr_module_chapter_1, while the name keys count from 0.
    if (i > latest + 1) {
        menu::SetActive(group_bottom, false);
        if (bkg) bkg->SetSpriteName("bgr_module_chapter_lock");
    } else {
        menu::SetActive(group_bottom, true);
        if (bkg) bkg->SetSpriteName(fmt::format("bgr_module_chapter_{}", i + 1));
        const bool next = i == latest + 1;
        menu::SetActive(sp_lock, next);
        if (bkg && bkg->transform()->childCount() > 0)
            if (auto* second = bkg->transform()->GetChild(0)->gameObject()->GetComponent<ui::UISprite>())
                second->gameObject()->SetActive(next);
        if (color_lock) menu::PlayTween(color_lock.get(), !next, false);
    }
    OnDeselected();
    isInit = true;
}

void GUIChapterItem::ResetToDefault() {
    gameObject()->SetActive(false);
    for (ui::UITweener* t : menu::TweensUnder(gameObject())) {
        t->SetEnabled(true);
        t->ResetToBeginning();
    }
    if (tweenA) {
        // Each set-up staggers the fade from the template's delay, by the distance to the current
        // chapter.
        if (baseDelay_ < 0) baseDelay_ = tweenA->delay;
        tweenA->SetEnabled(false);
        const int current = _parent ? _parent->CurrentChapterIndex() : 0;
        // With a template delay of 0.1 and chapter 3 current, tab 3 starts at once and tabs 1 and
        // 5 wait 0.2. Using the kept base stops repeated set-ups from multiplying an already
        // scaled delay.
        tweenA->delay = baseDelay_ * static_cast<float>(std::abs(_data.ChapterIdx - current));
        tweenA->ResetToBeginning();
    }
}

void GUIChapterItem::SetDisplay() {
    if (!isInit) return;
    const std::string arrow = sp_muiTen ? sp_muiTen->gameObject()->name() : std::string();
    const std::string lock = color_lock ? color_lock->gameObject()->name() : std::string();
    // The arrow's and the lock's tweens show selection and lock state, so they are not replayed
    // with the entrance. They are recognised by object name, so another child with the same name
    // is skipped too.
    for (ui::UITweener* t : menu::TweensUnder(gameObject())) {
        const std::string& owner = t->gameObject()->name();
        if ((!arrow.empty() && owner == arrow) || (!lock.empty() && owner == lock)) continue;
        menu::PlayTween(t, true, true);
    }
    if (tweenA) menu::PlayTween(tweenA.get(), true, true);
    gameObject()->SetActive(true);
    if (lb_name)
        if (auto* typer = lb_name->gameObject()->GetComponent<AutoType>()) {
            typer->SetEnabled(true);
            typer->SetText(typer->context, true);
        }
}

// Leaves isSelected false, so the tab still answers taps until OnSelected is called at the end of
// the camera flight.
void GUIChapterItem::PreSelect() {
    if (sp_bound) sp_bound->color = color_selected;
    if (sp_muiTen) sp_muiTen->color = color_selected_2;
}

void GUIChapterItem::OnSelected() {
    if (sp_muiTen) menu::PlayTween(sp_muiTen->gameObject()->GetComponent<ui::UITweener>(), true, false);
    isSelected = true;
}

void GUIChapterItem::OnDeselected() {
    if (sp_bound) sp_bound->color = color_deselected;
    if (sp_muiTen) {
        sp_muiTen->color = color_deselected;
        menu::PlayTween(sp_muiTen->gameObject()->GetComponent<ui::UITweener>(), false, false);
    }
    isSelected = false;
}

void GUIChapterItem::OnClick() {
    UlqDebug::CLog({gameObject()->name(), " OnClick"});
    if (isSelected || !menu::Client() || !menu::User()) return;
    GUIContainerCampaign* parent = _parent.get();
    if (!parent) return;
    const int i = _data.ChapterIdx;
    const int latest = GUIContainerCampaign::Latest();
    // Reachable means up to one past the latest chapter. MoveTo deselects the former tab and
    // already colours this one, so the PreSelect after it leaves the same colours.
    if (hasData && i <= latest + 1 && i < menu::ChapterCount()) {
        parent->MoveTo(i);
        PreSelect();
        return;
    }
    // A tap on an unreachable tab clears the display but keeps the parent's current index.
    // Deselecting the current tab also resets its isSelected, so tapping that tab afterwards runs
    // MoveTo again and brings its missions back.
    parent->GroupMissionOff();
    if (GUIChapterItem* current = parent->TabAt(parent->CurrentChapterIndex())) current->OnDeselected();
    parent->TurnOffAllParticle();
}

}  // namespace game

using engine::Behaviour;
using game::GUIChapterItem;
TAVIK_REGISTER(GUIChapterItem, Behaviour) {
    c.Field("bkg", &GUIChapterItem::bkg);
    c.Field("sp_bound", &GUIChapterItem::sp_bound);
    c.Field("sp_muiTen", &GUIChapterItem::sp_muiTen);
    c.Field("group_bottom", &GUIChapterItem::group_bottom);
    c.Field("lb_index", &GUIChapterItem::lb_index);
    c.Field("lb_name", &GUIChapterItem::lb_name);
    c.Field("sp_lock", &GUIChapterItem::sp_lock);
    c.Field("color_lock", &GUIChapterItem::color_lock);
    c.Field("tweenA", &GUIChapterItem::tweenA);
    c.Field("color_selected", &GUIChapterItem::color_selected);
    c.Field("color_selected_2", &GUIChapterItem::color_selected_2);
    c.Field("color_deselected", &GUIChapterItem::color_deselected);
    c.Method("OnClick", &GUIChapterItem::OnClick);
}
