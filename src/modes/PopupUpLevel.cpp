/*
 * Presents the level from the profile and the gems earned for the levels gained. Create passes the
 * number of levels to SetInfo and clears the loading screen's pending count once the popup is
 * open. The two particle effects are switched off in Start and wait for PlayEffectBig and
 * PlayEffectLoop, which nothing in this class calls: they are registered by name for that.
 */
#include "modes/PopupUpLevel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "menu/MenuHelpers.h"
#include "modes/EconomyHelpers.h"
#include "modes/SideModeHelpers.h"
#include "net/screens/LoadingGUIManager.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

namespace {

// Start has deactivated the effect's object, so it is activated again before playing.
void Play(ParticleSystem* effect) {
    if (!effect) return;
    effect->gameObject()->SetActive(true);
    effect->Play();
}

}  // namespace

Ref<PopupUpLevel>& PopupUpLevel::instance() {
    return World::Current().Singleton<PopupUpLevel>();
}

PopupUpLevel* PopupUpLevel::Create(int level_up) {
    PopupUpLevel* p =
        OpenInstance<PopupUpLevel>(instance(), "PopupUpLevel", [&](PopupUpLevel& u) { u.SetInfo(level_up); });
    // The pending count survives a failed opening, so the level-up is not lost.
    if (p)
        if (LoadingGUIManager* loading = LoadingGUIManager::Instance()) loading->level_up = 0;
    return p;
}

void PopupUpLevel::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupUpLevel::SetInfo(int level_up) {
    const GamerInfo* g = menu::Profile();
    const OtherConfig* other = menu::Other();
    const int level = g ? g->Level : 0;
    // The badge stops at kMaxLevelBadge while the title shows the real level: level 7 uses \"level
    // 7\", level 35 uses \"level 20\".
    sidemodes::SetSprite(sp_iconLevel, "level " + std::to_string(std::min(level, kMaxLevelBadge)));
    menu::SetText(lb_title, sidemodes::Format("PopupUpLevel_Title", level));
    menu::SetText(lb_level, sidemodes::Format("PopupUpLevel_UpLevel"));
    // Widened before multiplying so that the product cannot overflow int. Gaining 3 levels at 10
    // gems each shows 30; without the table it shows 0.
    const long long gems = static_cast<long long>(level_up) * (other ? other->GemThuongLenLevel : 0);
    menu::SetText(lb_reward_up_level, sidemodes::Format("PopupUpLevel_Reward", gems));
}

void PopupUpLevel::Start() {
    if (m_big) m_big->gameObject()->SetActive(false);
    if (m_loop) m_loop->gameObject()->SetActive(false);
}

void PopupUpLevel::PlayEffectBig() {
    Play(m_big.get());
}

void PopupUpLevel::PlayEffectLoop() {
    Play(m_loop.get());
}

}  // namespace game

using game::PopupBase;
using game::PopupUpLevel;
TAVIK_REGISTER(PopupUpLevel, PopupBase) {
    c.Field("lb_title", &PopupUpLevel::lb_title);
    c.Field("lb_level", &PopupUpLevel::lb_level);
    c.Field("lb_reward_up_level", &PopupUpLevel::lb_reward_up_level);
    c.Field("sp_iconLevel", &PopupUpLevel::sp_iconLevel);
    c.Field("m_big", &PopupUpLevel::m_big);
    c.Field("m_loop", &PopupUpLevel::m_loop);
    c.Method("OnBtnOkClick", &PopupUpLevel::OnBtnOkClick);
    c.Method("OnBackBtnClick", &PopupUpLevel::OnBackBtnClick);
    c.Method("PlayEffectBig", &PopupUpLevel::PlayEffectBig);
    c.Method("PlayEffectLoop", &PopupUpLevel::PlayEffectLoop);
}
