/*
 * Presents one story mission and asks the server to start it. Create opens the popup in the
 * World's instance slot and SetInfo keeps the two indices that OnClick_BtnGo later puts in the
 * request. Configuration, profile and client are looked up at each use and each may be absent. A
 * showing tutorial is moved on by Start and by Go, and it holds the popup open against going back.
 */
#include "menu/PopupStartCampaign.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "foundation/AutoType.h"
#include "foundation/UlqDebug.h"
#include "menu/GUIMissionIcon.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"

namespace game {

using namespace engine;

Ref<PopupStartCampaign>& PopupStartCampaign::instance() {
    return World::Current().Singleton<PopupStartCampaign>();
}

PopupStartCampaign* PopupStartCampaign::Create(int chapterIndex, int missionIndex) {
    return OpenInstance<PopupStartCampaign>(instance(), "PopupStartCampaign", [&](PopupStartCampaign& p) {
        p.SetInfo(chapterIndex, missionIndex);
    });
}

void PopupStartCampaign::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupStartCampaign::SetInfo(int chapterIndex, int missionIndex) {
    _chapter_index = _WS_ChapterIndex = chapterIndex;
    _mission_index = _WS_MissionIndex = missionIndex;
    // Text keys use the indices as they are, without adding one: chapter 0 and mission 2 give
    // "Chapter_0_Mission_2".
    menu::SetText(lb_mission_name,
                  menu::Text(fmt::format("Chapter_{}_Mission_{}", chapterIndex, missionIndex)));
    // RightGadgetPanel builds the same key, spelling included, so the two must change together.
    const std::string description =
        menu::Text(fmt::format("Chapter_{}_Mission_{}_Discription", chapterIndex, missionIndex));
    if (lb_mission_des) {
        if (auto* typer = lb_mission_des->gameObject()->GetComponent<AutoType>())
            typer->SetText(description, true);
        else
            lb_mission_des->SetText(description);
    }
    // A mission absent from the table is only logged: the picture is not set, and the rest of the
    // popup is still filled in.
    if (const ChapterMissionConfig* mission = menu::MissionCfg(chapterIndex, missionIndex))
        menu::SetTexture(texture_avatar.get(),
                         std::string(GUIMissionIcon::kTextureFolder) + mission->IconImg);
    else
        Log::Warn("PopupStartCampaign: the \"Chapter\" table has no mission {} of chapter {}", missionIndex,
                  chapterIndex);
    menu::SetText(lb_mission_go, menu::Text("StartBtnLabel"));
    const OtherConfig* other = menu::Other();
    menu::SetText(lb_mission_the_luc_need, std::to_string(other ? other->StoryMissionTheLuc : 0));
}

void PopupStartCampaign::Start() {
    if (Tutorial::Showing()) Tutorial::Next();
}

void PopupStartCampaign::OnClick_BtnGo() {
    UlqDebug::Log({"PopupStartCampaign ", _chapter_index, ":", _mission_index});
    if (Tutorial::Showing()) Tutorial::Next();
    const GamerInfo* g = menu::Profile();
    const OtherConfig* other = menu::Other();
    const int cost = other ? other->StoryMissionTheLuc : 0;
    // A missing profile counts as 0 energy and a missing configuration as a cost of 0. Having
    // exactly the cost is enough: with a cost of 5, energy 4 opens the energy popup and sends
    // nothing, while energy 5 goes on to the request.
    if ((g ? g->TheLuc : 0) < cost) {
        MenuServices::Modes("the energy popup").OpenEnergy();
        return;
    }
    HTTP* http = menu::Client();
    if (!http) return;
    HTTPStartMissionRequest request;
    request.ChapterIdx = _chapter_index;
    request.MissionIdx = _mission_index;
    request.Type = MISSION_TYPE::STORY;
    http->StartMission(std::move(request));
}

void PopupStartCampaign::OnClick_BtnBack() {
    // The back key comes through here as well, so neither way closes the popup while a tutorial is
    // showing.
    if (Tutorial::Showing()) return;
    DestroyPopup();
}

void PopupStartCampaign::OnBackBtnClick() {
    OnClick_BtnBack();
}

}  // namespace game

using game::PopupBase;
using game::PopupStartCampaign;
TAVIK_REGISTER(PopupStartCampaign, PopupBase) {
    c.Field("lb_mission_name", &PopupStartCampaign::lb_mission_name);
    c.Field("lb_mission_des", &PopupStartCampaign::lb_mission_des);
    c.Field("lb_mission_go", &PopupStartCampaign::lb_mission_go);
    c.Field("lb_mission_the_luc_need", &PopupStartCampaign::lb_mission_the_luc_need);
    c.Field("texture_avatar", &PopupStartCampaign::texture_avatar);
    c.Method("OnClick_BtnGo", &PopupStartCampaign::OnClick_BtnGo);
    c.Method("OnClick_BtnBack", &PopupStartCampaign::OnClick_BtnBack);
    c.Method("OnBackBtnClick", &PopupStartCampaign::OnBackBtnClick);
}
