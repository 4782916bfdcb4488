/*
 * Fills two independent popups, each with its own instance slot in the World. For a locked chapter
 * the numbers form a chain: the required level gives the missing experience, and that gives the
 * gem price. The success popup takes its number from the latest chapter record instead. In both,
 * Create reaches SetInfo through OpenInstance, and the buttons and the back key only close the
 * popup.
 */
#include "menu/PopupUnlockChapter.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "foundation/ConfigManager.h"
#include "menu/MenuHelpers.h"
#include "net/screens/LoadingGUIManager.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

Ref<PopupUnlockChapter>& PopupUnlockChapter::instance() {
    return World::Current().Singleton<PopupUnlockChapter>();
}

PopupUnlockChapter* PopupUnlockChapter::Create(int chapter_index) {
    return OpenInstance<PopupUnlockChapter>(instance(), "PopupUnlockChapter",
                                            [&](PopupUnlockChapter& p) { p.SetInfo(chapter_index); });
}

void PopupUnlockChapter::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupUnlockChapter::SetInfo(int chapter) {
    chapter_index = chapter;
    const ChapterConfig* cfg = menu::ChapterCfg(chapter);
    // An unknown chapter does not stop the popup: it goes on with a required level of 0.
    if (!cfg) Log::Warn("PopupUnlockChapter: the \"Chapter\" table has no chapter {}", chapter);
    const int level = cfg ? cfg->levelRequireUnlock : 0;
    const GamerInfo* g = menu::Profile();
    // The experience is counted from the player's present level and experience up to the required
    // level; without a profile it is 0.
    const int exp = g ? ConfigManager::GetExpNeedToLevelUp(g->Level, g->Exp, level) : 0;
    // The sprite is chosen by a name built from the number, so level 12 needs a sprite called
    // "level 12".
    if (sp_lvl) sp_lvl->SetSpriteName("level " + std::to_string(level));
    menu::SetText(lb_exp_nummber, std::to_string(exp));
    // This label shows the same number as the experience label; no separate amount is computed for
    // it.
    menu::SetText(lb_bp_number, std::to_string(exp));
    menu::SetText(lb_lvl_number, menu::Text("LevelLabel") + " " + std::to_string(level));
    // The price depends on the experience computed above, so it has to follow it; gemNeed keeps
    // the number that the label shows.
    gemNeed = ConfigManager::GetGemNeedForExp(exp);
    menu::SetText(lb_gem_need, std::to_string(gemNeed));
}

Ref<PopupUnlockChapterSuccess>& PopupUnlockChapterSuccess::instance() {
    return World::Current().Singleton<PopupUnlockChapterSuccess>();
}

PopupUnlockChapterSuccess* PopupUnlockChapterSuccess::Create() {
    PopupUnlockChapterSuccess* p = OpenInstance<PopupUnlockChapterSuccess>(
        instance(), "PopupUnlockChapterSuccess", [](PopupUnlockChapterSuccess& popup) { popup.SetInfo(); });
    // The mark is cleared only once a popup has really been opened; if opening fails, it stays
    // set.
    if (p)
        if (LoadingGUIManager* loading = LoadingGUIManager::Instance()) loading->isUnlockNewChapter = false;
    return p;
}

void PopupUnlockChapterSuccess::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupUnlockChapterSuccess::SetInfo() {
    const ChapterInfo* latest = menu::LatestChapter("PopupUnlockChapterSuccess");
    // Chapter indices start at 0 and the shown number at 1: index 2 is announced as chapter 3.
    // Without a record the number is 1.
    const int number = latest ? latest->ChapterIdx + 1 : 1;
    menu::SetText(lb_unlocedText, ui::Localization::Format("UnlockedChapterText", number));
    menu::SetText(lb_unlocedChapter, ui::Localization::FormatList("Chapter", {}));
}

}  // namespace game

using game::PopupBase;
using game::PopupUnlockChapter;
using game::PopupUnlockChapterSuccess;
// chapter_index and gemNeed are left out, as SetInfo fills them at run time.
TAVIK_REGISTER(PopupUnlockChapter, PopupBase) {
    c.Field("lb_exp_reward", &PopupUnlockChapter::lb_exp_reward);
    c.Field("lb_exp_nummber", &PopupUnlockChapter::lb_exp_nummber);
    c.Field("lb_bp_reward", &PopupUnlockChapter::lb_bp_reward);
    c.Field("lb_bp_number", &PopupUnlockChapter::lb_bp_number);
    c.Field("lb_lvl_reward", &PopupUnlockChapter::lb_lvl_reward);
    c.Field("lb_lvl_number", &PopupUnlockChapter::lb_lvl_number);
    c.Field("sp_lvl", &PopupUnlockChapter::sp_lvl);
    c.Field("lb_gem_need", &PopupUnlockChapter::lb_gem_need);
    c.Method("OnClickBtnOk", &PopupUnlockChapter::OnClickBtnOk);
    c.Method("OnClickBtnClose", &PopupUnlockChapter::OnClickBtnClose);
    c.Method("OnBackBtnClick", &PopupUnlockChapter::OnBackBtnClick);
}
TAVIK_REGISTER(PopupUnlockChapterSuccess, PopupBase) {
    c.Field("lb_unlocedText", &PopupUnlockChapterSuccess::lb_unlocedText);
    c.Field("lb_unlocedChapter", &PopupUnlockChapterSuccess::lb_unlocedChapter);
    c.Method("OnOKBtnClick", &PopupUnlockChapterSuccess::OnOKBtnClick);
    c.Method("OnBackBtnClick", &PopupUnlockChapterSuccess::OnBackBtnClick);
}
