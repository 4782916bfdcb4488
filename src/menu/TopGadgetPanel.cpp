/*
 * Fills the top bar from the gamer profile and handles its buttons. Init comes first: it seeds the
 * shown energy and gem counts from the profile, and UpdateData then writes the labels and starts
 * the routines that walk those two cached counts up to the profile's values. Update redraws the
 * energy countdown and the chest stock from the profile without going through the cached counts.
 * The options drop-down is a group tween, a background tween and a touch collider that have to
 * change state together, and the skill-tree toggle drives the panels of the older main screen when
 * that screen exists.
 */
#include "menu/TopGadgetPanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupYes.h"
#include "foundation/UlqDebug.h"
#include "menu/BottomGadgetPanel.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/ChapterScrollView.h"
#include "menu/GUIScreenMain.h"
#include "menu/LeftGadgetPanel.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/RightGadgetPanel.h"
#include "menu/ScreenMain.h"
#include "menu/UserSkillProcress.h"
#include "menu/UserSkillTree.h"
#include "net/HTTP.h"
#include "net/popups/PopupSetting.h"
#include "net/screens/MainGUIManager.h"
#include "net/services/FacebookLoginManager.h"
#include "net/services/PushNotificationManager.h"
#include "net/services/TavikGPGS.h"
#include "net/startup/MainGameManager.h"
#include "ui/TweenScale.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UITouchCollider.h"
#include "ui/UITweener.h"

namespace game {

using namespace engine;

namespace {

// Asked first by the energy and gem buttons and by DotTheLuc, which return with nothing changed
// while either tutorial is the current one.
bool BuyBlockedByTutorial() {
    return Tutorial::Is("Tut_PVP") || Tutorial::Is("Tut_DailyEvent");
}

// The collider may sit on the object itself or on an ancestor; the nearest one wins. A null object
// skips the loop and gives null, so callers can pass an unset reference.
ui::UITouchCollider* ColliderAtOrAbove(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<ui::UITouchCollider>()) return c;
    return nullptr;
}

ui::UITweener* TweenOf(GameObject* go) {
    return go ? go->GetComponent<ui::UITweener>() : nullptr;
}

// The background's own tween, else the one of its first child that has one.
ui::UITweener* BackgroundTween(GameObject* bkg) {
    // TweenOf accepts null, which is why the null check can wait until the next line.
    if (ui::UITweener* t = TweenOf(bkg)) return t;
    if (!bkg) return nullptr;
    // Looks at direct children only, in child order; a tween deeper down is not found.
    for (Transform* child : bkg->transform()->children())
        if (ui::UITweener* t = TweenOf(child->gameObject())) return t;
    return nullptr;
}

// One step of a count-up: the particle burst and the scale tween on the number. The two are
// independent, so a panel with only one of them set still plays that one.
void PlayEffect(const Ref<GameObject>& particle, const Ref<ui::UILabel>& label) {
    if (particle) {
        particle->SetActive(true);
        if (auto* ps = particle->GetComponent<ParticleSystem>()) ps->Play();
    }
    if (label) menu::PlayTween(label->gameObject()->GetComponent<ui::TweenScale>(), true, true);
}

}  // namespace

std::string TopGadgetPanel::CountdownText(double seconds) {
    // The fraction is cut off, not rounded: 299.9 gives 299 and shows "04:59". A NaN also fails
    // the comparison and counts as 0.
    const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
    // The hour form starts at exactly 3600, which shows "1:00:00", while 3599 still shows "59:59".
    // For 3723: 3723 / 3600 = 1, 62 % 60 = 2 and 3723 % 60 = 3, giving "1:02:03".
    if (s >= 3600) return fmt::format("{}:{:02d}:{:02d}", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{:02d}:{:02d}", s / 60, s % 60);
}

// The order matters: the cached counts are set before UpdateData, so the first fill lands straight
// on the profile's values. Left at 0, an energy of 7 would count up through seven steps of 0.25 s
// each time the screen opens.
void TopGadgetPanel::Init(GUIScreenMain* screen) {
    screenMain = screen;
    SetText();
    if (const GamerInfo* g = menu::Profile()) {
        cachedTheLuc = g->TheLuc;
        cachedGem = g->Gem;
    }
    // An inactive bar is not filled here and needs an UpdateData call once it is shown. The skill
    // tree below is set up either way.
    if (gameObject()->activeInHierarchy()) UpdateData();
    if (m_UserSkillProcess) m_UserSkillProcess->InitTree();
    if (TavikGPGS* gpgs = TavikGPGS::Instance()) gpgs->LoadAvatar(AvatarTexture.get());
    if (FacebookLoginManager* social = FacebookLoginManager::Instance(); social && social->isNeedToLoadFBAvar)
        social->LoadAvatarFb();
    BtnBackDeactive();
    SetupOptionGroup();
}

void TopGadgetPanel::SetText() {
    menu::SetText(unlockLb, menu::Text("TopGadget_unlock"));
    menu::SetText(systemLb, menu::Text("TopGadget_system"));
}

// Without a client or a profile every label keeps its last text. Otherwise it can be called again
// after any profile change, since it reads everything afresh.
void TopGadgetPanel::UpdateData() {
    const GamerInfo* g = menu::Profile();
    if (!menu::Client() || !g) return;
    menu::SetText(DisplayNameLb, g->DisplayName);
    menu::SetText(LevelLb, menu::Text("LevelLabel") + std::to_string(g->Level));
    menu::SetText(ExpLb, menu::Text("ExpLabel") + " " + std::to_string(g->Exp));
    // Badge sprites are asked for up to kMaxLevelBadge, so level 25 still uses "level 20", while
    // the level label shows the real number.
    if (LevelIcon) LevelIcon->SetSpriteName("level " + std::to_string(std::min(g->Level, kMaxLevelBadge)));
    if (ExpPb) {
        // The cap of the level (the last one past the list's end); none or 0 shows a full bar.
        int cap = 0;
        if (const OtherConfig* other = menu::Other(); other && !other->MaxExp.empty()) {
            // The level is used directly as the index. With MaxExp {100, 250, 500}, level 1 reads
            // 250, so 50 experience fills 0.2 of the bar; level 7 is held to index 2 and reads
            // 500.
            const int i = std::clamp(g->Level, 0, static_cast<int>(other->MaxExp.size()) - 1);
            cap = other->MaxExp[static_cast<std::size_t>(i)];
        }
        ExpPb->SetValue(cap > 0 ? std::clamp(static_cast<float>(g->Exp) / static_cast<float>(cap), 0.0f, 1.0f)
                                : 1.0f);
    }
    // Routines are started only on an active, enabled panel. On an inactive one the energy and gem
    // displays stay as they were, while the other labels are still updated.
    if (isActiveAndEnabled()) {
        StartCoroutine(UpdateCachedTheLuc());
        UpdateGem();
    }
    menu::SetText(BattlePointLb, std::to_string(g->BattlePoint));
    menu::SetText(GoldLb, std::to_string(g->Gold));
    if (g->PVPRank == PVPRankEnum::MASTER)
        if (TavikGPGS* gpgs = TavikGPGS::Instance()) gpgs->ProcessPvpSkin();
}

// Brings the shown energy to the profile's value. The target is read once at the start, so a
// change during the count-up is not followed by this run. With no profile the target is the cached
// count itself, and the bar is simply redrawn.
Routine TopGadgetPanel::UpdateCachedTheLuc() {
    // Done before any counting, so the push service gets the time to full energy on every refresh,
    // including those where the shown number does not change.
    if (MainGameManager* m = MainGameManager::Instance())
        if (PushNotificationManager* push = PushNotificationManager::Instance())
            push->SetPushEnergyData(m->GetFullEnergyRemainTime().TotalSeconds());
    const GamerInfo* g = menu::Profile();
    const int realTheLuc = g ? g->TheLuc : cachedTheLuc;
    // Spent or unchanged energy is shown at once, without effects; only a rise is animated.
    if (cachedTheLuc >= realTheLuc) {
        cachedTheLuc = realTheLuc;
        SetupTheLuc(cachedTheLuc);
        co_await NextFrame{};
    }
    // From 3 to 6 this shows 4, 5 and 6, each with the effect and a 0.25 s wait, about 0.75 s in
    // all.
    while (cachedTheLuc < realTheLuc) {
        ++cachedTheLuc;
        SetupTheLuc(cachedTheLuc);
        PlayHieuUngTheLuc();
        co_await WaitForSeconds{kTheLucStep};
    }
    co_await NextFrame{};
}

// Only a rise counts up; an equal or lower gem count is shown immediately. The size of the rise is
// passed along because the step is scaled to it.
void TopGadgetPanel::UpdateGem() {
    const GamerInfo* g = menu::Profile();
    if (!g) return;
    if (cachedGem < g->Gem) {
        StartCoroutine(UpdateCachedGem(g->Gem, static_cast<float>(g->Gem - cachedGem)));
    } else {
        cachedGem = g->Gem;
        DisplayGem(cachedGem);
    }
}

Routine TopGadgetPanel::UpdateCachedGem(int realGem, float deltaGem) {
    const float started = Time::realtimeSinceStartup();
    // The step is sized to finish in about kGemTotalTime. A rise of 1000 gives 1000 * 0.02 / 3 =
    // 6.67, cut to 6, so 167 steps of 0.02 s. A rise of 100 gives 0.67, which would cut to 0 and
    // never reach the target; the minimum of 1 prevents that.
    const int step = std::max(1, static_cast<int>(deltaGem * kGemStepTime / kGemTotalTime));
    while (true) {
        // The last step can overshoot: from 0 to 1000 by sixes it shows 1002 for one wait, and
        // this check then puts it back to exactly 1000.
        if (cachedGem >= realGem) {
            if (cachedGem != realGem) {
                cachedGem = realGem;
                DisplayGem(cachedGem);
            }
            break;
        }
        cachedGem += step;
        DisplayGem(cachedGem);
        PlayHieuUngGem();
        co_await WaitForSeconds{kGemStepTime};
    }
    UlqDebug::CLog({"TIME UNDER CACHED: ", Time::realtimeSinceStartup() - started, "s"});
}

// The bar is held to 0..1 but the text is not, so energy 35 of 30 shows a full bar and "35/30".
// Without the config the maximum is 0, which gives a full bar and avoids dividing by zero.
void TopGadgetPanel::SetupTheLuc(int theLuc) {
    const OtherConfig* other = menu::Other();
    const int max = other ? other->MaxTheLuc : 0;
    if (TheLucPb)
        TheLucPb->SetValue(
            max > 0 ? std::clamp(static_cast<float>(theLuc) / static_cast<float>(max), 0.0f, 1.0f) : 1.0f);
    menu::SetText(TheLucLb, fmt::format("{}/{}", theLuc, max));
}

void TopGadgetPanel::DisplayGem(int gem) {
    menu::SetText(GemLb, std::to_string(gem));
}

void TopGadgetPanel::PlayHieuUngTheLuc() {
    PlayEffect(particleTheLuc, TheLucLb);
}

void TopGadgetPanel::PlayHieuUngGem() {
    PlayEffect(particleGem, GemLb);
}

void TopGadgetPanel::BtnBackActive() {
    menu::SetActive(btn_top_back, true);
}

void TopGadgetPanel::BtnBackDeactive() {
    menu::SetActive(btn_top_back, false);
}

GameObject* TopGadgetPanel::OptionBackground() const {
    return option_bkg.get();
}

// Puts the drop-down in its closed state: group tween at its start, background collider off.
// OnClick_Option flips these parts rather than setting them, so it relies on this starting point.
void TopGadgetPanel::SetupOptionGroup() {
    if (!option_group) return;
    if (ui::UITweener* t = TweenOf(option_group.get())) t->ResetToBeginning();
    option_group->SetActive(true);
    if (ui::UITouchCollider* c = ColliderAtOrAbove(OptionBackground())) c->SetEnabled(false);
}

void TopGadgetPanel::DeactiveUserSkillProcess() {
    menu::SetActive(m_UserSkillProcess, false);
}

void TopGadgetPanel::UpdateTheLucCountdown() {
    if (!TheLucTimeLb) return;
    const GamerInfo* g = menu::Profile();
    const OtherConfig* other = menu::Other();
    MainGameManager* m = MainGameManager::Instance();
    // Compares the profile's energy, not the cached count, so the countdown hides as soon as the
    // energy is full even while the number is still counting up.
    const bool counting = g && other && m && g->TheLuc < other->MaxTheLuc;
    TheLucTimeLb->gameObject()->SetActive(counting);
    if (counting) TheLucTimeLb->SetText(CountdownText(m->Get1EnergyRemainTime().TotalSeconds()));
}

void TopGadgetPanel::Update() {
    // Stands before the early returns so that the countdown also runs on a bar that was given no
    // GUIScreenMain.
    UpdateTheLucCountdown();
    if (!screenMain) return;
    CenterGadgetPanel* center = screenMain->centerGadgetPanel();
    // The mini chest belongs to the MAIN container only and is hidden whenever another one is
    // current.
    if (!center || !center->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) {
        menu::SetActive(miniChestObj, false);
        return;
    }
    menu::SetActive(miniChestObj, true);
    const GamerInfo* g = menu::Profile();
    const auto& bsn = ConfigManager::instance().BsnCfg;
    const int opened = g ? g->DailyOpenedChest : 0;
    const int max = bsn ? bsn->MaxChestsPerDay : 0;
    // With 3 of 5 chests opened the normal label shows "3/5"; at 5 of 5 the gray one takes over.
    // Without the config the maximum is 0, so the gray label is shown.
    const bool left = opened < max;
    ui::UILabel* shown = left ? ChestStockNormal.get() : ChestStockGray.get();
    ui::UILabel* other = left ? ChestStockGray.get() : ChestStockNormal.get();
    if (shown) {
        shown->SetEnabled(true);
        shown->SetText(fmt::format("{}/{}", opened, max));
    }
    if (other) other->SetEnabled(false);
}

void TopGadgetPanel::BuyTheLuc() {
    if (BuyBlockedByTutorial()) return;
    UlqDebug::Log("Buy The Luc");
    const GamerInfo* g = menu::Profile();
    const OtherConfig* other = menu::Other();
    // At or above the cap a notice replaces the energy popup. If the profile or the config is
    // absent, fullness cannot be judged and the popup opens.
    if (g && other && g->TheLuc >= other->MaxTheLuc)
        PopupYes::Create("", std::nullopt, nullptr, menu::Text("EnergyAlreadyFullMsg"));
    else
        MenuServices::Modes("the energy popup").OpenEnergy();
}

void TopGadgetPanel::BuyGem() {
    if (BuyBlockedByTutorial()) return;
    UlqDebug::Log("Buy Gem");
    MenuServices::Modes("the gem shop").OpenPurchase();
}

void TopGadgetPanel::BuyGold() {
    UlqDebug::Log("Buy Gold");
    MenuServices::Modes("the gold shop").OpenGoldPurchase();
}

void TopGadgetPanel::OnClick_btnTreasureChest() {
    if (IBaseEditor* base = MenuServices::Base())
        base->OpenTreasureChest();
    else
        Log::Info("TopGadgetPanel: the treasure chest comes with the base mode (not here)");
}

// Flips the stored flag first and derives every other change from it, so opening and closing stay
// mirror images: the skill tree takes the place of the mini icons, home button, pager and left
// column, and the right panel switches tabs.
void TopGadgetPanel::BtnSystemUnlockOnClick() {
    isDisplaySystemUnlockGroup = !isDisplaySystemUnlockGroup;
    const bool open = isDisplaySystemUnlockGroup;
    menu::SetActive(m_UserSkillProcess, open);
    // The cast gives null when the registered screen is absent or of another type; then only the
    // skill panel itself is toggled.
    auto* older = dynamic_cast<ScreenMain*>(MainGUIManager::getScreen(GAME_SCREEN::ScreenMain));
    if (older) {
        if (BottomGadgetPanel* bottom = older->m_BottomGadgetPanel.get()) {
            bottom->Display_MiniIconBar(!open);
            bottom->Display_ButtonHome(!open);
        }
        if (ChapterScrollView* pager = older->m_ChapterScrollView.get()) pager->Display(!open);
        RightGadgetPanel* right = older->m_RightGadgetPanel.get();
        LeftGadgetPanel* left = older->m_LeftGadgetPanel.get();
        if (open) {
            if (right) right->TurnOnSkillNodeTab();
            if (m_UserSkillProcess) m_UserSkillProcess->OnCurrentTreeClick();
            if (left) left->TurnOff();
        } else {
            if (left) left->TurnOn();
            if (right) right->TurnOnInfoTab();
        }
    }
    if (open && m_UserSkillProcess) m_UserSkillProcess->Fadein();
    // Runs on closing as well as on opening. The tutorial jumps to index 2 only when the current
    // tree is the basic gun tree; another tree, or none, moves it on with Next.
    if (Tutorial::IsShowing("C1L4", 0.5f, 0)) {
        UserSkillTree* tree = m_UserSkillProcess ? m_UserSkillProcess->CurrentTree() : nullptr;
        if (tree && tree->TreeType == UnlockTreeEnum::GUN_BASIC_TREE)
            Tutorial::AtIndex(2);
        else
            Tutorial::Next();
    }
}

void TopGadgetPanel::OnClick_Back() {
    if (screenMain) screenMain->OnClick_TopBack();
}

// All three parts are toggled, so they must be in step beforehand. After SetupOptionGroup the
// first click turns the background collider on, and the next turns it off again.
void TopGadgetPanel::OnClick_Option() {
    if (ui::UITweener* t = TweenOf(option_group.get())) t->Toggle();
    if (ui::UITweener* t = BackgroundTween(OptionBackground())) t->Toggle();
    if (ui::UITouchCollider* c = ColliderAtOrAbove(OptionBackground())) c->SetEnabled(!c->enabled());
}

// Sets the closed state outright instead of toggling, so a repeated tap leaves it closed. The
// background's tween runs in the opposite direction to the group's.
void TopGadgetPanel::OnClick_BkgOption() {
    if (ui::UITweener* t = TweenOf(option_group.get())) t->PlayReverse();
    if (ui::UITweener* t = BackgroundTween(OptionBackground())) t->PlayForward();
    if (ui::UITouchCollider* c = ColliderAtOrAbove(OptionBackground())) c->SetEnabled(false);
}

void TopGadgetPanel::OnClick_BtnSetting() {
    // Pressed from the open drop-down, this toggle closes it before the popup appears.
    OnClick_Option();
    PopupSetting::Create();
}

void TopGadgetPanel::OnClick__BtnWatchVideo() {
    OnClick_Option();
    UlqDebug::Log("OnBtnWatchVideoClick");
}

// Raises only the shown count, not the profile. The next UpdateCachedTheLuc finds the cached count
// above the profile's and drops back to it, unless the profile has risen as well.
void TopGadgetPanel::AddTheLuc() {
    ++cachedTheLuc;
    DisplayTheLucWithVisual(cachedTheLuc);
}

// Writes an energy of 1 into the client's profile and sends no request itself. A shown count above
// 1 then drops to 1 at once, through the branch without effects.
void TopGadgetPanel::DotTheLuc() {
    if (BuyBlockedByTutorial()) return;
    HTTP* http = menu::Client();
    if (!http || !http->UserInfo().Gamer) return;
    http->UserInfo().Gamer->TheLuc = 1;
    StartCoroutine(UpdateCachedTheLuc());
}

// A failed picture leaves the avatar untouched. A successful one with an empty url keeps the
// current texture but still switches the avatar object on.
void TopGadgetPanel::ChangeAvatarFromFB(const platform::SocialPicture& picture) {
    if (!picture.ok || !AvatarTexture) return;
    if (!picture.url.empty()) AvatarTexture->mainTexture = picture.url;
    AvatarTexture->gameObject()->SetActive(true);
}

}  // namespace game

using engine::Behaviour;
using game::TopGadgetPanel;
// Binds names to members for lookup by string. The strings are separate from the C++ identifiers,
// so when renaming a member keep its string, or data that uses the old name no longer matches. The
// cached counts, the toggle flag and screenMain are not registered; they are run-time state.
TAVIK_REGISTER(TopGadgetPanel, Behaviour) {
    c.Field("DisplayNameLb", &TopGadgetPanel::DisplayNameLb);
    c.Field("LevelLb", &TopGadgetPanel::LevelLb);
    c.Field("ExpLb", &TopGadgetPanel::ExpLb);
    c.Field("LevelIcon", &TopGadgetPanel::LevelIcon);
    c.Field("ExpPb", &TopGadgetPanel::ExpPb);
    c.Field("btn_top_back", &TopGadgetPanel::btn_top_back);
    c.Field("TheLucPb", &TopGadgetPanel::TheLucPb);
    c.Field("TheLucLb", &TopGadgetPanel::TheLucLb);
    c.Field("TheLucTimeLb", &TopGadgetPanel::TheLucTimeLb);
    c.Field("GemLb", &TopGadgetPanel::GemLb);
    c.Field("BattlePointLb", &TopGadgetPanel::BattlePointLb);
    c.Field("unlockLb", &TopGadgetPanel::unlockLb);
    c.Field("systemLb", &TopGadgetPanel::systemLb);
    c.Field("m_UserSkillProcess", &TopGadgetPanel::m_UserSkillProcess);
    c.Field("AvatarTexture", &TopGadgetPanel::AvatarTexture);
    c.Field("AvatarSprite", &TopGadgetPanel::AvatarSprite);
    c.Field("option_group", &TopGadgetPanel::option_group);
    c.Field("option_bkg", &TopGadgetPanel::option_bkg);
    c.Field("GoldLb", &TopGadgetPanel::GoldLb);
    c.Field("ChestStockNormal", &TopGadgetPanel::ChestStockNormal);
    c.Field("ChestStockGray", &TopGadgetPanel::ChestStockGray);
    c.Field("miniChestObj", &TopGadgetPanel::miniChestObj);
    c.Field("particleTheLuc", &TopGadgetPanel::particleTheLuc);
    c.Field("particleGem", &TopGadgetPanel::particleGem);
    c.Method("UpdateData", &TopGadgetPanel::UpdateData);
    c.Method("BuyTheLuc", &TopGadgetPanel::BuyTheLuc);
    c.Method("BuyGem", &TopGadgetPanel::BuyGem);
    c.Method("BuyGold", &TopGadgetPanel::BuyGold);
    c.Method("OnClick_btnTreasureChest", &TopGadgetPanel::OnClick_btnTreasureChest);
    c.Method("BtnSystemUnlockOnClick", &TopGadgetPanel::BtnSystemUnlockOnClick);
    c.Method("OnClick_Back", &TopGadgetPanel::OnClick_Back);
    c.Method("OnClick_Option", &TopGadgetPanel::OnClick_Option);
    c.Method("OnClick_BkgOption", &TopGadgetPanel::OnClick_BkgOption);
    c.Method("OnClick_BtnSetting", &TopGadgetPanel::OnClick_BtnSetting);
    c.Method("OnClick__BtnWatchVideo", &TopGadgetPanel::OnClick__BtnWatchVideo);
    c.Method("AddTheLuc", &TopGadgetPanel::AddTheLuc);
    c.Method("DotTheLuc", &TopGadgetPanel::DotTheLuc);
    c.Method("BtnBackActive", &TopGadgetPanel::BtnBackActive);
    c.Method("BtnBackDeactive", &TopGadgetPanel::BtnBackDeactive);
    c.Method("UpdateCachedTheLuc", &TopGadgetPanel::UpdateCachedTheLuc);
}
