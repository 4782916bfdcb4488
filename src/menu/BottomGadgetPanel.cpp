/*
 * Runs the menu's bottom bar: a row of small chapter icons, the chapter's number and name, and a
 * home button that opens and closes a group of options. InitMiniIconChapter builds the icons and
 * puts the options in their closed state; SetChapterData then marks one icon and remembers the
 * index, from which Display_MiniIconBar restores the text later. The option buttons work through
 * the home button's toggle, so open and closed are relative to the last click. GUIStretchSprite is
 * a separate widget that grows from nothing to full size and holds its label's text back
 * meanwhile.
 */
#include "menu/BottomGadgetPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/UlqDebug.h"
#include "menu/ChapterItem.h"
#include "menu/MenuHelpers.h"
#include "menu/ScreenMain.h"
#include "menu/TopGadgetPanel.h"
#include "net/popups/PopupSetting.h"
#include "net/screens/MainGUIManager.h"
#include "ui/UIButton.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITouchCollider.h"
#include "ui/UITweener.h"

namespace game {

using namespace engine;

namespace {

// The touch collider sits on the background sprite's parent, not on the sprite. Gives null when
// the sprite, its parent or the component is absent, so callers test the result.
ui::UITouchCollider* HomeCollider(const Ref<ui::UISprite>& bgr) {
    if (!bgr) return nullptr;
    Transform* parent = bgr->transform()->parent();
    return parent ? parent->gameObject()->GetComponent<ui::UITouchCollider>() : nullptr;
}

ui::UITweener* TweenOf(GameObject* go) {
    return go ? go->GetComponent<ui::UITweener>() : nullptr;
}

}  // namespace

// Can be called again with a new count: the old icons are destroyed and the list is emptied first,
// and a count of 0 leaves the row empty. Call it before SetChapterData, which marks icons from
// this list.
void BottomGadgetPanel::InitMiniIconChapter(int totalList) {
    if (MiniIconChapterRoot) {
        // Walks a copy of the child list, so destroying children cannot disturb the loop.
        for (Transform* child : std::vector<Transform*>(MiniIconChapterRoot->transform()->children()))
            Destroy(child->gameObject());
        _listOfMiniIcon.clear();
        for (int i = 0; i < totalList && MiniIconChapterPrefab; ++i) {
            GameObject* go = Instantiate(MiniIconChapterPrefab.get(), MiniIconChapterRoot->transform());
            go->SetActive(true);
            go->SetName(fmt::format("MiniIconChapter_{}", i));
            if (auto* icon = go->GetComponent<MiniIconChapter>()) {
                icon->SetInfo(i);
                _listOfMiniIcon.emplace_back(icon);
            }
        }
        if (auto* grid = MiniIconChapterRoot->GetComponent<ui::UIGrid>()) grid->Reposition();
    }
    // Puts the option tweens back to their start and switches the collider off, so that the next
    // click on the home button opens the options. The toggles in OnBtnHomeClick rely on this
    // common starting point.
    if (option_group) {
        for (ui::UITweener* t : menu::TweensUnder(option_group.get())) t->ResetToBeginning();
        option_group->SetActive(true);
    }
    if (ui::UITouchCollider* c = HomeCollider(bgr_homeDisplay)) c->SetEnabled(false);
}

// The index counts from 0. One outside the list marks no icon, yet it is still stored and used for
// the text.
void BottomGadgetPanel::SetChapterData(int chapterIndex) {
    m_CurrentChapterIndex = chapterIndex;
    SetTextInfo(chapterIndex);
    for (int i = 0; i < static_cast<int>(_listOfMiniIcon.size()); ++i)
        if (MiniIconChapter* icon = _listOfMiniIcon[static_cast<std::size_t>(i)].get())
            icon->setCurrentChapter(i == chapterIndex);
}

// The number shown is one higher than the index, while the name's key uses the index itself: index
// 0 shows "1" after the chapter label and looks up "Chapter_0_Name".
void BottomGadgetPanel::SetTextInfo(int chapterIndex) {
    menu::SetText(ChapterNumber, menu::Text("ChapterLb") + std::to_string(chapterIndex + 1));
    menu::SetText(ChapterName, menu::Text(fmt::format("Chapter_{}_Name", chapterIndex)));
}

// Leaves m_CurrentChapterIndex as it is, so showing the icon bar later brings the chapter's own
// text back over this one.
void BottomGadgetPanel::SetTextInfo(const std::string& info, const std::string& infor2) {
    menu::SetText(ChapterNumber, info);
    menu::SetText(ChapterName, infor2);
}

// Lays the icons out again at every fixed step, so a change in the row is taken up without a call
// from whoever made it.
void BottomGadgetPanel::FixedUpdate() {
    if (MiniIconChapterRoot)
        if (auto* grid = MiniIconChapterRoot->GetComponent<ui::UIGrid>()) grid->Reposition();
}

void BottomGadgetPanel::Display_MiniIconBar(bool isDisplay) {
    if (!MiniIconChapterRoot) return;
    MiniIconChapterRoot->SetActive(isDisplay);
    if (isDisplay) SetTextInfo(m_CurrentChapterIndex);
}

// Shows one of the two buttons in the other's place. If either is missing nothing changes, so the
// bar never loses its one button this way.
void BottomGadgetPanel::Display_ButtonHome(bool isDisplay) {
    if (!btn_Home || !btn_BackToHome) return;
    btn_Home->gameObject()->SetActive(isDisplay);
    btn_BackToHome->gameObject()->SetActive(!isDisplay);
}

// Flips the options, the background and the collider together. Nothing here sets an absolute
// state, so the three stay in step as long as they are changed together.
void BottomGadgetPanel::OnBtnHomeClick() {
    if (ui::UITweener* t = TweenOf(option_group.get())) t->Toggle();
    if (bgr_homeDisplay)
        if (ui::UITweener* t = TweenOf(bgr_homeDisplay->gameObject())) t->Toggle();
    if (ui::UITouchCollider* c = HomeCollider(bgr_homeDisplay)) c->SetEnabled(!c->enabled());
}

void BottomGadgetPanel::OnBtnBackToHomeClick() {
    auto* older = dynamic_cast<ScreenMain*>(MainGUIManager::getScreen(GAME_SCREEN::ScreenMain));
    if (older && older->m_TopGadgetPanel) older->m_TopGadgetPanel->BtnSystemUnlockOnClick();
}

// The button lies in the open options, so the toggle closes them before the popup comes up.
void BottomGadgetPanel::OnBtnSettingClick() {
    OnBtnHomeClick();
    PopupSetting::Create();
}

void BottomGadgetPanel::OnBtnWatchVideoClick() {
    OnBtnHomeClick();
    UlqDebug::Log("OnBtnWatchVideoClick");
}

void BottomGadgetPanel::TestShowAlpha(const std::string& nameCall) {
    const float alpha = bgr_homeDisplay ? bgr_homeDisplay->alpha() : 0.0f;
    UlqDebug::Log({nameCall, " call alpha = ", alpha});
}

// ---- the stretch widget

void GUIStretchSprite::Start() {
    transform()->SetLocalScale({0, 0, 1});
    startTime = Time::time();
    journeyLength = Vector3::Distance({0, 0, 1}, {1, 1, 1});
}

// At speed 1 full size is reached about 1.41 s after Start, at speed 2 in half that. The guard
// keeps the division from a zero length.
void GUIStretchSprite::Stretch() {
    if (journeyLength <= 0) return;
    const float t = (Time::time() - startTime) * speed / journeyLength;
    transform()->SetLocalScale(Vector3::Lerp({0, 0, 1}, {1, 1, 1}, t));
    if (t == 1.0f) FillCallBack();
}

// Puts the kept text on the label once both x and y have reached full scale; called earlier, it
// does nothing.
void GUIStretchSprite::FillCallBack() {
    const Vector3 s = transform()->localScale();
    if (!m_label || s.x < 1 || s.y < 1) return;
    m_label->SetText(m_text);
    UlqDebug::Log("OnpostView");
}

// Moves the label's text into m_text and blanks the label, so the text stays hidden until
// FillCallBack puts it back.
void GUIStretchSprite::ResetAll() {
    transform()->SetLocalScale({0, 0, 1});
    if (!m_label) return;
    m_text = m_label->text();
    m_label->SetText("");
}

}  // namespace game

using engine::Behaviour;
using game::BottomGadgetPanel;
using game::GUIStretchSprite;
// The strings are the names under which members are found from outside the code; renaming a C++
// member does not change its entry.
TAVIK_REGISTER(BottomGadgetPanel, Behaviour) {
    c.Field("ChapterNumber", &BottomGadgetPanel::ChapterNumber);
    c.Field("ChapterName", &BottomGadgetPanel::ChapterName);
    c.Field("MiniIconChapterRoot", &BottomGadgetPanel::MiniIconChapterRoot);
    c.Field("MiniIconChapterPrefab", &BottomGadgetPanel::MiniIconChapterPrefab);
    c.Field("btn_Home", &BottomGadgetPanel::btn_Home);
    c.Field("btn_BackToHome", &BottomGadgetPanel::btn_BackToHome);
    c.Field("option_group", &BottomGadgetPanel::option_group);
    c.Field("bgr_homeDisplay", &BottomGadgetPanel::bgr_homeDisplay);
    c.Method("OnBtnHomeClick", &BottomGadgetPanel::OnBtnHomeClick);
    c.Method("OnBtnBackToHomeClick", &BottomGadgetPanel::OnBtnBackToHomeClick);
    c.Method("OnBtnSettingClick", &BottomGadgetPanel::OnBtnSettingClick);
    c.Method("OnBtnWatchVideoClick", &BottomGadgetPanel::OnBtnWatchVideoClick);
    c.Method("TestShowAlpha", &BottomGadgetPanel::TestShowAlpha);
}
TAVIK_REGISTER(GUIStretchSprite, Behaviour) {
    c.Field("m_label", &GUIStretchSprite::m_label);
    c.Field("m_text", &GUIStretchSprite::m_text);
    c.Field("speed", &GUIStretchSprite::speed);
    c.Method("FillCallBack", &GUIStretchSprite::FillCallBack);
    c.Method("ResetAll", &GUIStretchSprite::ResetAll);
}
