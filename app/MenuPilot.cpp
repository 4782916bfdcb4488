#include "MenuPilot.h"

#include <fmt/format.h>

#include "RoadLog.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/GamerInfo.h"
#include "hud/TutorialPopup.h"
#include "legs/SideModeLeg.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIChapterItem.h"
#include "menu/GUIContainerCampaign.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIEventButton.h"
#include "menu/GUIMissionChapterItem.h"
#include "menu/GUIMissionIcon.h"
#include "menu/GUIScreenMain.h"
#include "menu/PopupStartCampaign.h"
#include "net/HTTP.h"
#include "ui/UICamera.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

// Frames a widget must stand still before it is tapped, and the frames a tap takes to arrive.
constexpr int kStillFrames = 3;
constexpr int kTapFrames = 3;
// Frames the menu may show nothing to tap before the pilot gives up (a minute of the game's time).
constexpr int kPatience = 1800;

}  // namespace

MenuPilot::MenuPilot(MissionChoice choice, RoadLog& log) : choice_(choice), log_(log) {}
MenuPilot::~MenuPilot() = default;

bool MenuPilot::Stuck(std::string why) {
    stuck_ = std::move(why);
    return false;
}

bool MenuPilot::TapWhenReady(GameObject* go, const std::string& what) {
    if (framesSinceTap_ < kTapFrames) return false;
    if (!go || !go->activeInHierarchy()) return false;
    if (watched_.get() != go) {
        watched_ = go;
        stillFrames_ = 0;
        lastPoint_ = {-1, -1};
    }
    const Vector2 p = ui::UICamera::ScreenPointOf(go);
    stillFrames_ = Vector2::Distance(p, lastPoint_) < 0.5f ? stillFrames_ + 1 : 0;
    lastPoint_ = p;
    if (stillFrames_ < kStillFrames || ui::UICamera::Raycast(p) != go) return false;
    if (!ui::UICamera::Tap(go)) return false;
    log_.Step("tap " + what);
    watched_ = nullptr;
    framesSinceTap_ = 0;
    framesWaiting_ = 0;
    return true;
}

bool MenuPilot::Step() {
    if (started_) return true;
    ++framesSinceTap_;
    // The revenge leg keeps its own patience (a replay plays for a while without a tap).
    if (choice_.entry == MissionChoice::Entry::Mode && ++framesWaiting_ > kPatience)
        return Stuck("the menu showed nothing to tap for a minute");
    if (choice_.entry != MissionChoice::Entry::Mode) {
        if (!revenge_)
            revenge_ = std::make_unique<RevengeLeg>(choice_.entry == MissionChoice::Entry::RevengeWatch
                                                        ? RevengeLeg::Goal::Watch
                                                        : RevengeLeg::Goal::AttackBack,
                                                    log_);
        if (!revenge_->Step(
                [this](GameObject* go, const std::string& what) { return TapWhenReady(go, what); }))
            return Stuck(revenge_->StuckReason());
        started_ = revenge_->Done();
        return true;
    }
    if (choice_.type == MISSION_TYPE::BSN) {
        if (!baseAttack_.Step([this](GameObject* go, const std::string& what) { return TapWhenReady(go, what); }))
            return Stuck(baseAttack_.StuckReason());
        started_ = baseAttack_.Started();
        return true;
    }
    if (choice_.type != MISSION_TYPE::STORY) return StepSideMode();
    return StepStory();
}

bool MenuPilot::StepStory() {
    HTTP* http = HTTP::Existing();
    if (!http) return Stuck("no server client");

    // The start popup is up: go.
    if (PopupStartCampaign* popup = PopupStartCampaign::instance().get()) {
        Transform* go = popup->transform()->Find("BtnGo");
        if (!go) return Stuck("the start popup has no go button");
        if (TapWhenReady(go->gameObject(), "the start popup's go button")) started_ = true;
        return true;
    }

    // A tutorial step on the screen: its message is read and tapped away, the control its arrow
    // points at is tapped (as a player follows it, whatever it was about to tap), once read.
    if (TutorialPopup* t = TutorialPopup::instance(); t && t->isShowing() && t->targetTransform) {
        if (t->GetTimeShowCurrentTut() > 0.6f)
            TapWhenReady(t->targetTransform->gameObject(),
                         t->IsMessageStep() ? "the tutorial's message" : "what the tutorial points at");
        return true;
    }

    GUIScreenMain* hub = GUIScreenMain::Instance();
    CenterGadgetPanel* center = hub ? hub->centerGadgetPanel() : nullptr;
    if (!center || !center->CurrentContainer()) return true;

    if (center->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) {
        GUIContainerMain* main = center->MainContainer.get();
        GUIEventButton* campaign = main ? main->btn_campaign.get() : nullptr;
        if (campaign && campaign->ShowState && !campaign->mShowing)
            TapWhenReady(campaign->gameObject(), "the campaign button");
        return true;
    }
    if (!center->CheckCurrentContainer(GUI_CONTAINER_TYPE::CAMPAIGN)) {
        // Another place of the hub (where a tutorial led): back to the main one.
        Transform* back = hub->transform()->Find("TopGadgetPanel/BtnBack");
        if (back) TapWhenReady(back->gameObject(), "the top bar's back button");
        return true;
    }

    GUIContainerCampaign* campaign = center->CampaignContainer.get();
    if (!campaign) return true;
    const auto& chapters = http->UserInfo().ChapterInfoList;
    if (choice_.chapter < 0) choice_.chapter = GUIContainerCampaign::Latest();
    if (choice_.mission < 0) {
        const ChapterInfo* info = nullptr;
        if (chapters)
            for (const ChapterInfo& c : *chapters)
                if (c.ChapterIdx == choice_.chapter) info = &c;
        choice_.mission = info ? info->GetLatestMission() : 0;
        log_.Step(fmt::format("the campaign's mission to play: chapter {}, mission {}", choice_.chapter + 1,
                              choice_.mission + 1));
    }
    if (campaign->CurrentChapterIndex() != choice_.chapter) {
        GUIChapterItem* tab = campaign->TabAt(choice_.chapter);
        if (!tab) return Stuck(fmt::format("the campaign has no tab of chapter {}", choice_.chapter + 1));
        TapWhenReady(tab->gameObject(), fmt::format("the tab of chapter {}", choice_.chapter + 1));
        return true;
    }
    GUIMissionChapterItem* page = campaign->PageAt(choice_.chapter);
    if (!page) return true;
    if (choice_.mission >= static_cast<int>(page->list_mission_icons.size()))
        return Stuck(
            fmt::format("chapter {} shows no icon of mission {}", choice_.chapter + 1, choice_.mission + 1));
    GUIMissionIcon* icon = page->list_mission_icons[static_cast<std::size_t>(choice_.mission)].get();
    // The icons grow in when the page appears: tap once one is at its full size.
    if (icon && icon->transform()->localScale().x >= 1)
        TapWhenReady(icon->gameObject(),
                     fmt::format("the icon of mission {}-{}", choice_.chapter + 1, choice_.mission + 1));
    return true;
}

bool MenuPilot::StepSideMode() {
    if (!leg_) leg_ = MakeSideModeLeg(choice_);
    if (!leg_) return StartThroughServer();
    auto tap = [this](GameObject* go, const std::string& what) { return TapWhenReady(go, what); };
    if (leg_->Step(tap, log_)) started_ = true;
    if (!leg_->StuckReason().empty()) return Stuck(leg_->StuckReason());
    return true;
}

bool MenuPilot::StartThroughServer() {
    HTTP* http = HTTP::Existing();
    if (!http) return Stuck("no server client");
    HTTPStartMissionRequest request;
    request.Type = choice_.type;
    request.ChapterIdx = std::max(0, choice_.chapter);
    request.MissionIdx = std::max(0, choice_.mission);
    log_.Step(
        fmt::format("start request of {} {}:{} through the server client (the mode's menu is not built)",
                    EnumName(choice_.type), request.ChapterIdx, request.MissionIdx));
    http->StartMission(std::move(request));
    started_ = true;
    return true;
}

}  // namespace tavik
