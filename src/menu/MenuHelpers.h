#pragma once
// Small lookups and widget steps shared by the menu screens. The lookups into the player's records
// and the tables check their indices: a chapter or mission that is not there gives null, never a
// read outside a list.
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "foundation/BossHitInfo.h"
#include "foundation/CampaignConfig.h"
#include "foundation/GamerInfo.h"
#include "foundation/OtherConfig.h"
#include "foundation/UnlockSystemConfig.h"

namespace ui {
class UITexture;
class UITweener;
class UILabel;
}  // namespace ui

namespace game {

class HTTP;
class HTTPUserInfo;
class GUIContainerUnlockSystem;

namespace menu {

// The server client when it exists (never made just to ask), its user data, the profile.
HTTP* Client();
const HTTPUserInfo* User();
const GamerInfo* Profile();
int UserGID();

// Asks the server to unlock node `id` of `tree`, or to reset every tree (MenuOperations.h); nothing
// without a client.
void RequestUnlockSkill(UnlockTreeEnum tree, int id);
void RequestResetSkills();
// The chapter-unlocked popup, and the campaign container rebuilt from the user data when the hub
// stands.
void ShowChapterUnlocked();
// The hub's skill trees (null without the hub or its container).
GUIContainerUnlockSystem* SkillTrees();

// The player's record of chapter `index` (null outside the list or without user data).
const ChapterInfo* ChapterRecord(int index);
int ChapterRecordCount();
bool IsMissionClear(int chapter, int mission);
// The latest chapter record (OPEN or CLEAR with the highest index); null, with a log line naming
// `who`, when the player has none.
const ChapterInfo* LatestChapter(const char* who);
// Its index; 0 (after the same log line) without one.
int LatestChapterIndex(const char* who);

// Rows of the tables (null outside them or without the table).
const ChapterConfig* ChapterCfg(int chapter);
int ChapterCount();
const ChapterMissionConfig* MissionCfg(int chapter, int mission);
const OtherConfig* Other();
// The first boss row of kind Boss1 (null when the table has none).
const BossConfig* Boss1Config();
// The first Boss1 record of the server client's last boss-info reply (null without one).
const BossHitInfo* FirstBoss1Hit();
const UnlockSystemConfig* UnlockCfg();

// Device flags of a player: the preference named `tag` followed by the player's game id.
std::string PlayerFlagKey(std::string_view tag);
bool PlayerFlagSet(std::string_view tag);

// A popup is open over the hub (the tutorial's own overlay aside). A tutorial that leads through
// the hub starts once none is: its overlay would cover that popup's buttons.
bool PopupOverHub();

// The localized text of a key.
std::string Text(std::string_view key);

// Shows an object when it exists.
void SetActive(engine::GameObject* go, bool on);
template <class C>
void SetActive(const engine::Ref<C>& c, bool on) {
    if constexpr (std::is_same_v<C, engine::GameObject>) {
        SetActive(c.get(), on);
    } else {
        if (c) SetActive(c->gameObject(), on);
    }
}
void SetText(const engine::Ref<ui::UILabel>& label, const std::string& text);

// A texture by resource path on a texture widget: shown when the resource is a texture, else the
// widget shows none. True when it was found.
bool SetTexture(ui::UITexture* widget, const std::string& path);

// Every tween at or below `go`, inactive ones included.
std::vector<ui::UITweener*> TweensUnder(engine::GameObject* go);
// Resets every tween below `go` to its beginning (their enabled flags stay).
void ResetTweens(engine::GameObject* go);
// The same, then turns them off (they stay at their beginning).
void StopTweens(engine::GameObject* go);
// Enables every tween below `go` and plays it forwards (from its start when `reset`).
void PlayTweens(engine::GameObject* go, bool reset);
// The first tween of class T on `go` (null when none).
template <class T>
T* TweenOn(engine::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}
void PlayTween(ui::UITweener* t, bool forward, bool reset);

}  // namespace menu
}  // namespace game
