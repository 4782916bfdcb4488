// The story's menu leg, by touches: the campaign button of the main container, the chapter's tab,
// the mission's icon, then the start popup's go button, each tapped only once it came in, stopped
// moving and nothing covers it. Back in the menu, the mission shows cleared on its chapter.
#include <fmt/format.h>

#include "../RoadLog.h"
#include "../Taps.h"
#include "Leg.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/ConfigManager.h"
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

namespace tavik {

using namespace engine;
using namespace game;

namespace {

const ChapterInfo* ChapterOf(int chapter) {
    HTTP* http = HTTP::Existing();
    if (!http || !http->UserInfo().ChapterInfoList) return nullptr;
    for (const ChapterInfo& c : *http->UserInfo().ChapterInfoList)
        if (c.ChapterIdx == chapter) return &c;
    return nullptr;
}

class StoryLeg : public MenuLeg {
public:
    using MenuLeg::MenuLeg;

    std::optional<std::string> Missing() const override {
        if (row_.chapter < 0) return std::nullopt;  // the campaign's current mission
        const auto& chapters = ConfigManager::instance().ChapterCfgList();
        const auto size = [](const auto& list) { return static_cast<int>(list.size()); };
        if (!chapters || row_.chapter >= size(*chapters) ||
            row_.mission >= size((*chapters)[static_cast<std::size_t>(row_.chapter)].ListMission))
            return fmt::format("the chapter table has no mission {}", RowName(row_));
        return std::nullopt;
    }

    State Step(std::string& why) override {
        // The start popup is up: go.
        if (PopupStartCampaign* popup = PopupStartCampaign::instance().get()) {
            Transform* go = popup->transform()->Find("BtnGo");
            if (!go) return Stuck(why, "the start popup has no go button");
            return Tap(go->gameObject(), "the start popup's go button") ? State::Started : State::Going;
        }

        // A tutorial step on the screen: its message is read and tapped away, the control its arrow
        // points at is tapped (as a player follows it, whatever it was about to tap), once read.
        if (FollowMenuTutorial([this](GameObject* go, const std::string& what) { return Tap(go, what); }))
            return State::Going;

        GUIScreenMain* hub = GUIScreenMain::Instance();
        CenterGadgetPanel* center = hub ? hub->centerGadgetPanel() : nullptr;
        if (!center || !center->CurrentContainer()) return State::Going;

        if (center->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) {
            GUIContainerMain* main = center->MainContainer.get();
            GUIEventButton* campaign = main ? main->btn_campaign.get() : nullptr;
            if (campaign && campaign->ShowState && !campaign->mShowing)
                Tap(campaign->gameObject(), "the campaign button");
            return State::Going;
        }
        if (!center->CheckCurrentContainer(GUI_CONTAINER_TYPE::CAMPAIGN)) {
            // Another place of the hub (where a tutorial led): back to the main one.
            if (Transform* back = hub->transform()->Find("TopGadgetPanel/BtnBack"))
                Tap(back->gameObject(), "the top bar's back button");
            return State::Going;
        }

        GUIContainerCampaign* campaign = center->CampaignContainer.get();
        if (!campaign) return State::Going;
        if (row_.chapter < 0) row_.chapter = GUIContainerCampaign::Latest();
        if (row_.mission < 0) {
            const ChapterInfo* info = ChapterOf(row_.chapter);
            row_.mission = info ? info->GetLatestMission() : 0;
            log_.Step(fmt::format("the campaign's mission to play: chapter {}, mission {}", row_.chapter + 1,
                                  row_.mission + 1));
        }
        if (campaign->CurrentChapterIndex() != row_.chapter) {
            GUIChapterItem* tab = campaign->TabAt(row_.chapter);
            if (!tab)
                return Stuck(why, fmt::format("the campaign has no tab of chapter {}", row_.chapter + 1));
            // A chapter past the one that opens next shows a locked tab, which opens no page.
            if (row_.chapter > GUIContainerCampaign::Latest() + 1) return Stuck(why, Locked("tab"));
            Tap(tab->gameObject(), fmt::format("the tab of chapter {}", row_.chapter + 1));
            return State::Going;
        }
        GUIMissionChapterItem* page = campaign->PageAt(row_.chapter);
        if (!page) return State::Going;
        // A chapter the player has not opened shows its lock group (what it asks for) in place of
        // the mission icons.
        if (page->group_lock && page->group_lock->activeInHierarchy()) return Stuck(why, Locked("page"));
        if (row_.mission >= static_cast<int>(page->list_mission_icons.size()))
            return Stuck(why, fmt::format("chapter {} shows no icon of mission {}", row_.chapter + 1,
                                          row_.mission + 1));
        GUIMissionIcon* icon = page->list_mission_icons[static_cast<std::size_t>(row_.mission)].get();
        // The icons grow in when the page appears: tap once one is at its full size. A locked one
        // shows its lock mark and takes no tap.
        if (icon && icon->isLock && icon->transform()->localScale().x >= 1)
            return Stuck(why, fmt::format("mission {}-{} shows locked on the chapter page", row_.chapter + 1,
                                          row_.mission + 1));
        if (icon && icon->transform()->localScale().x >= 1)
            Tap(icon->gameObject(),
                fmt::format("the icon of mission {}-{}", row_.chapter + 1, row_.mission + 1));
        return State::Going;
    }

    bool Applied(const MissionEnd& end, std::string& applied) const override {
        const ChapterInfo* chapter = ChapterOf(end.start->ChapterIdx);
        const bool cleared = chapter && chapter->IsMissionClear(end.start->MissionIdx);
        applied += cleared ? ", mission cleared" : ", mission NOT cleared";
        return cleared;
    }

private:
    // Why the row's chapter is locked, as its tab or page shows it.
    std::string Locked(const char* shows) const {
        const auto& chapters = ConfigManager::instance().ChapterCfgList();
        const GamerInfo* gamer = HTTP::CurrentProfile();
        const int level = chapters ? (*chapters)[static_cast<std::size_t>(row_.chapter)].levelRequireUnlock : 0;
        return fmt::format("chapter {} is locked for this player (its {} shows the lock): it opens at level {} "
                           "once chapter {} is cleared; the player is level {} with chapter {} open",
                           row_.chapter + 1, shows, level, row_.chapter, gamer ? gamer->Level : 0,
                           GUIContainerCampaign::Latest() + 1);
    }
    static State Stuck(std::string& why, std::string what) {
        why = std::move(what);
        return State::Stuck;
    }
    bool Tap(GameObject* go, const std::string& what) {
        if (!taps_.Tap(go)) return false;
        log_.Step("tap " + what);
        return true;
    }

    // A widget stands still three frames before its tap; a tap is given three frames to arrive.
    Tapper taps_{3, 3};
};

}  // namespace

TAVIK_MENU_LEG(MISSION_TYPE::STORY, StoryLeg);

}  // namespace tavik
