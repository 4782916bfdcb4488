/*
 * Null-tolerant lookups and widget steps for the menu screens. The player lookups all start from
 * the existing server client, the table lookups from ConfigManager, and a missing client, list or
 * row comes back as null, 0 or false, so callers test the result and not each link on the way.
 * Pointers to records and table rows lead into the data of their owners and are not copies. The
 * skill requests take the user's id and token from the client and hand over to MenuOperations,
 * while the tween helpers for a whole object share TweensUnder.
 */
#include "menu/MenuHelpers.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/render/Texture.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupBase.h"
#include "foundation/PopupManager.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIContainerCampaign.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/GUIScreenMain.h"
#include "menu/MenuOperations.h"
#include "menu/PopupUnlockChapter.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"
#include "ui/UITweener.h"

namespace game::menu {

using namespace engine;

HTTP* Client() {
    return HTTP::Existing();
}

const HTTPUserInfo* User() {
    HTTP* http = Client();
    return http ? &http->UserInfo() : nullptr;
}

const GamerInfo* Profile() {
    const HTTPUserInfo* u = User();
    // Points into the client's user data, so look the profile up again after a user-data merge
    // instead of keeping the pointer.
    return u && u->Gamer ? &*u->Gamer : nullptr;
}

int UserGID() {
    const HTTPUserInfo* u = User();
    return u ? u->GID : 0;
}

void RequestUnlockSkill(UnlockTreeEnum tree, int id) {
    HTTP* http = Client();
    if (!http) return;
    HTTPUnlockUpdateRequest request;
    // The id and token must be filled in here: RequestUpdateSkill turns the send's own stamping
    // off and drops a request whose GID differs from the user's.
    request.GID = http->UserInfo().GID;
    request.AccessToken = http->UserInfo().AccessToken;
    request.Tree = tree;
    request.UpdateID = id;
    RequestUpdateSkill(std::move(request));
}

void RequestResetSkills() {
    HTTP* http = Client();
    if (!http) return;
    HTTPResetAllUnlockTreeRequest request;
    request.GID = http->UserInfo().GID;
    request.AccessToken = http->UserInfo().AccessToken;
    RequestResetSkill(std::move(request));
}

// The popup is created first and needs no hub; the container is rebuilt only when the hub, its
// center panel, the container and the chapter list are all there. New chapter data has to be
// merged before this call, as RequestUpdateSkill does, or the container is rebuilt from the old
// records.
void ShowChapterUnlocked() {
    PopupUnlockChapterSuccess::Create();
    GUIScreenMain* hub = GUIScreenMain::Instance();
    CenterGadgetPanel* center = hub ? hub->centerGadgetPanel() : nullptr;
    if (!center || !center->CampaignContainer) return;
    const HTTPUserInfo* user = User();
    if (user && user->ChapterInfoList) center->CampaignContainer->Init(center, *user->ChapterInfoList);
}

GUIContainerUnlockSystem* SkillTrees() {
    GUIScreenMain* hub = GUIScreenMain::Instance();
    CenterGadgetPanel* center = hub ? hub->centerGadgetPanel() : nullptr;
    return center ? center->UnlockSystemContainer.get() : nullptr;
}

const ChapterInfo* ChapterRecord(int index) {
    const HTTPUserInfo* u = User();
    // The index is checked as a signed number before the cast to size_t, which would turn -1 into
    // a huge position. With 3 records, 0 to 2 pass and 3 gives null.
    if (!u || !u->ChapterInfoList || index < 0 || index >= static_cast<int>(u->ChapterInfoList->size()))
        return nullptr;
    return &(*u->ChapterInfoList)[static_cast<std::size_t>(index)];
}

int ChapterRecordCount() {
    const HTTPUserInfo* u = User();
    return u && u->ChapterInfoList ? static_cast<int>(u->ChapterInfoList->size()) : 0;
}

bool IsMissionClear(int chapter, int mission) {
    const ChapterInfo* c = ChapterRecord(chapter);
    // A chapter without a record counts as not cleared. The mission index is handed on as it is,
    // unlike in MissionCfg.
    return c && c->IsMissionClear(mission);
}

const ChapterInfo* LatestChapter(const char* who) {
    const HTTPUserInfo* u = User();
    const ChapterInfo* latest = u ? u->GetLatestChapter() : nullptr;
    if (!latest) Log::Warn("{}: the player has no open chapter", who);
    return latest;
}

int LatestChapterIndex(const char* who) {
    const ChapterInfo* latest = LatestChapter(who);
    // 0 is also a valid list index, so a caller that must tell "no chapter" from the first one
    // should ask LatestChapter and test for null.
    return latest ? latest->ChapterIdx : 0;
}

const ChapterConfig* ChapterCfg(int chapter) {
    const auto& list = ConfigManager::instance().ChapterCfgList();
    if (!list || chapter < 0 || chapter >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<std::size_t>(chapter)];
}

int ChapterCount() {
    const auto& list = ConfigManager::instance().ChapterCfgList();
    return list ? static_cast<int>(list->size()) : 0;
}

const ChapterMissionConfig* MissionCfg(int chapter, int mission) {
    const ChapterConfig* c = ChapterCfg(chapter);
    // ChapterCfg has already checked the chapter, so only its null and the mission's own range are
    // left to test.
    if (!c || mission < 0 || mission >= static_cast<int>(c->ListMission.size())) return nullptr;
    return &c->ListMission[static_cast<std::size_t>(mission)];
}

const OtherConfig* Other() {
    return ConfigManager::instance().OtherCfg().get();
}

const BossConfig* Boss1Config() {
    if (const OtherConfig* other = Other())
        for (const BossConfig& b : other->Bosses)
            if (b.Loai == BossType::Boss1) return &b;
    return nullptr;
}

const BossHitInfo* FirstBoss1Hit() {
    HTTP* http = Client();
    if (!http || !http->LastBossInfoResponse()) return nullptr;
    for (const BossHitInfo& h : http->LastBossInfoResponse()->ListHits)
        if (h.Loai == BossType::Boss1) return &h;
    return nullptr;
}

const UnlockSystemConfig* UnlockCfg() {
    return ConfigManager::instance().UnlockSystemCfg().get();
}

std::string PlayerFlagKey(std::string_view tag) {
    // The id follows the tag without a separator: tag "Seen" and id 42 give "Seen42". Without a
    // client UserGID() is 0, so the key becomes "Seen0" and not the player's own.
    return fmt::format("{}{}", tag, UserGID());
}

bool PlayerFlagSet(std::string_view tag) {
    return PlayerPrefs::GetInt(PlayerFlagKey(tag), 0) != 0;
}

std::string Text(std::string_view key) {
    return ui::Localization::Get(key);
}

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const Ref<ui::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

bool SetTexture(ui::UITexture* widget, const std::string& path) {
    if (!widget) return false;
    Texture* t = path.empty() ? nullptr : Resources::Load<Texture>(path);
    // Path and size are written together even on failure, so the widget never keeps the size of
    // its former texture. An empty path clears it without asking Resources.
    widget->mainTexture = t ? path : std::string();
    widget->textureWidth = t ? t->width() : 0;
    widget->textureHeight = t ? t->height() : 0;
    return t != nullptr;
}

std::vector<ui::UITweener*> TweensUnder(GameObject* go) {
    return go ? ui::UITweener::GetTweensInChildren(go, true) : std::vector<ui::UITweener*>{};
}

void ResetTweens(GameObject* go) {
    for (ui::UITweener* t : TweensUnder(go)) t->ResetToBeginning();
}

void StopTweens(GameObject* go) {
    for (ui::UITweener* t : TweensUnder(go)) {
        t->ResetToBeginning();
        t->SetEnabled(false);
    }
}

void PlayTweens(GameObject* go, bool reset) {
    for (ui::UITweener* t : TweensUnder(go)) PlayTween(t, true, reset);
}

void PlayTween(ui::UITweener* t, bool forward, bool reset) {
    // Null is accepted, so the result of TweenOn can be passed straight in.
    if (!t) return;
    t->SetEnabled(true);
    if (reset) t->ResetToBeginning();
    t->Play(forward);
}

bool PopupOverHub() {
    PopupManager* manager = PopupManager::instance();
    if (!manager) return false;
    // Empty entries and popups that are not active in the hierarchy do not count; the tutorial's
    // overlay is told apart by a component of the class kTutorialPopupClass names.
    for (const engine::Ref<PopupBase>& p : manager->_listCurrentPopup)
        if (p && p->gameObject()->activeInHierarchy() &&
            !p->gameObject()->GetComponent(PopupManager::kTutorialPopupClass))
            return true;
    return false;
}

}  // namespace game::menu
