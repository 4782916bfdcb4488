/*
 * Carries the game from start-up through login into the menu or the first mission, and keeps the
 * energy countdown. Awake reads the built-in tables and installs the start-up flow; after login, a
 * coroutine replaces tables and texts with those of a downloaded bundle where it can. Each way
 * through that coroutine ends in FinishLogin, so a failed download does not stop the player. The
 * countdown part stores the last server value with its arrival time, computes the remainder on
 * demand and asks for fresh user data when it runs out.
 */
#include "net/startup/MainGameManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/KeptAlive.h"
#include "foundation/LocalizedText.h"
#include "foundation/PopupNetworkLoading.h"
#include "foundation/TavikLocalization.h"
#include "net/HTTP.h"
#include "net/screens/MainGUIManager.h"
#include "net/screens/ScreenBase.h"
#include "net/startup/ScreenLogin.h"
#include "net/startup/StartupFlow.h"
#include "net/startup/StartupHooks.h"
#include "platform/AssetBundleCache.h"
#include "platform/Device.h"
#include "ui/Localization.h"

namespace game {

using namespace engine;

namespace {

// A refresh still unanswered after this long (a lost reply) no longer blocks the next one.
constexpr float kRefreshPendingSeconds = 35;

}  // namespace

// Needs a current world. If the slot is still empty, the object is looked up by name and
// remembered; a copy marked as duplicate is refused, so callers never get the one about to vanish.
MainGameManager* MainGameManager::Instance() {
    Ref<MainGameManager>& slot = World::Current().Singleton<MainGameManager>();
    if (MainGameManager* m = slot.get()) return m;
    GameObject* go = GameObject::Find(kObjectName);
    MainGameManager* found = go ? go->GetComponent<MainGameManager>() : nullptr;
    if (!found || found->duplicate_) return nullptr;
    slot = found;
    return found;
}

void MainGameManager::Awake() {
    if (!KeepAlive(this)) {
        // The login scene was loaded again: the manager of the first load stays.
        duplicate_ = true;
        Log::Info("MainGameManager: one is alive already; the new copy removes itself");
        return;
    }
    // The tables come first, so the flow and the installers start with the built-in configuration
    // already read.
    ReadAllConfig();
    flow_ = std::make_shared<StartupFlow>();
    flow_->Install();
    StartupHooks::RunInstallers(World::Current());
}

void MainGameManager::Start() {
    if (duplicate_) return;
    Application::SetTargetFrameRate(30);
}

void MainGameManager::OnDestroy() {
    // Only the copy that installed a flow may uninstall it.
    if (duplicate_ || !flow_) return;
    flow_->Uninstall();
}

void MainGameManager::ReadAllConfig() {
    const ConfigReadResult r = ConfigManager::ReadBuiltInConfigs();
    if (!r.ok) Log::Error("MainGameManager: the built-in tables are unreadable: {}", r.error);
}

void MainGameManager::DownloadAndCachAssetsBundle() {
    if (duplicate_) return;
    StartCoroutine(DownloadConfigAndCache());
}

// Runs across many frames: fetch the bundle, read its ten tables, then its four text parts, then
// finish the login. Tables and texts fail independently, so a bundle with bad tables can still
// deliver its texts.
Routine MainGameManager::DownloadConfigAndCache() {
    // With no login answer there is no bundle address, so the built-in tables are read again and
    // the login finishes one frame later.
    if (!LoginResponse) {
        ReadAllConfig();
        co_await NextFrame{};
        FinishLogin();
        co_return;
    }
    // A copy, so the values stay the same across the waits below even if LoginResponse changes.
    const LoginConfig cfg = *LoginResponse;
    Log::Info("url:{} - crc :{}", cfg.cfgAndroidUrl, cfg.cfgAndroidCRC);
    PopupNetworkLoading::Create(LocalizedText::Get("UpdateCfgLabel"), 30, true,
                                PopupNetworkLoading::PopupType::NORMAL);
    // The cache knows at its creation whether its folder is usable and never becomes ready later;
    // an unusable folder only means every load downloads, so there is nothing to wait for.
    platform::AssetBundleCache& cache = platform::AssetBundleCache::Current();
    std::shared_ptr<platform::BundleRequest> request =
        cache.LoadFromCacheOrDownload(cfg.cfgAndroidUrl, static_cast<std::uint32_t>(cfg.cfgVer), cfg.cfgAndroidCRC);
    co_await request;
    // A request can end without an error and still carry no bundle; both cases fall back to the
    // built-in tables. The popup is closed before FinishLogin moves on.
    if (!request->error().empty() || !request->bundle()) {
        Log::Error("{}", request->error().empty() ? std::string("the bundle is missing") : request->error());
        cache.ClearCache();
        ReadAllConfig();
        PopupNetworkLoading::DestroyPopup();
        request.reset();
        FinishLogin();
        co_return;
    }
    Log::Info("Download bundle config OK");
    const std::shared_ptr<platform::AssetBundle> bundle = request->bundle();

    std::string texts[10];
    bool allTables = true;
    for (int i = 0; i < 10; ++i) {
        std::shared_ptr<platform::AssetLoadRequest> load = bundle->LoadAssetAsync(kBundleTables[i]);
        co_await *load;
        if (!load->found()) {
            Log::Error("MainGameManager: the bundle has no table text '{}'", kBundleTables[i]);
            allTables = false;
            // Carries on after a missing table so that the log names each one, not just the first.
            continue;
        }
        texts[i] = load->text();
    }
    // Other, Chapter, UnlockSystem, FarmMission, WeeklyEvent, Achievement, PVPRewardInfor, Gun,
    // WiningChallenge, BattleSimulationNetwork → the configuration manager's argument order.
    if (allTables) {
        // The order differs from the bundle's: Gun is loaded as index 7 but passed second, and
        // Chapter, index 1, comes third. A change to kBundleTables must be matched here.
        const ConfigReadResult r = ConfigManager::instance().ReadAllConfig(
            texts[0], texts[7], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[8], texts[9]);
        // Reading is all or nothing: on a failure the tables read at start-up stay in force.
        if (!r.ok) Log::Error("MainGameManager: the bundle's tables are unreadable, the built-in ones stay: {}", r.error);
        else Log::Info("MainGameManager: tables read from the bundle (version {})", cfg.cfgVer);
    } else {
        Log::Error("MainGameManager: the bundle lacks tables, the built-in ones stay");
    }

    // Must run before the preference is read below, because on the first run it is what writes it.
    ChooseLanguage();
    const std::string language = PlayerPrefs::GetString("ChoosingLanguage", "English");
    const LanguageCfg* langCfg = TavikLocalization::FindLanguage(language);
    // An unknown language falls back to the English prefix, so the first part is then loaded as
    // "en-GUI".
    const std::string prefix = langCfg ? langCfg->Prefix : std::string("en-");
    std::vector<LocalizationPart> parts = {{std::nullopt, "Can't Load GUI Localization"},
                                           {std::nullopt, "Can't Load messageingame Localization"},
                                           {std::nullopt, "Can't Load weapon Localization"},
                                           {std::nullopt, "Can't Load otherlocalization Localization"}};
    static constexpr const char* kTextNames[] = {"GUI", "MessageInGame", "Weapon", "Other"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::shared_ptr<platform::AssetLoadRequest> load = bundle->LoadAssetAsync(prefix + kTextNames[i]);
        co_await *load;
        if (load->found()) parts[i].text = load->text();
    }
    const std::string joined = JoinLocalizationParts(parts);
    if (joined.empty()) {
        Log::Error("MainGameManager: the bundle has no texts for '{}'; the current texts stay", language);
    } else {
        // Selected first (that reads its built-in texts), then replaced by the bundle's.
        if (ui::Localization::language() != language) ui::Localization::SetLanguage(language);
        const int entries = ui::Localization::Load(language, joined);
        Log::Info("MainGameManager: {} texts of {} loaded from the bundle", entries, language);
    }

    // Tables and texts have been copied into strings by now, so nothing below needs the bundle.
    bundle->Unload(false);
    request.reset();
    PopupNetworkLoading::DestroyPopup();
    FinishLogin();
}

// On the first run the device's language is saved if the game supports it, otherwise English.
// Later runs keep the saved choice, and each call selects the fonts for it.
void MainGameManager::ChooseLanguage() {
    if (PlayerPrefs::GetInt(TavikLocalization::kFirstTimeChooseLanguage, 0) == 0) {
        PlayerPrefs::SetInt(TavikLocalization::kFirstTimeChooseLanguage, 1);
        const std::string system = platform::DeviceInfo::Current().systemLanguage();
        const LanguageCfg* cfg = TavikLocalization::FindLanguage(system);
        PlayerPrefs::SetString("ChoosingLanguage", cfg ? cfg->LanguageName : std::string("English"));
    }
    const LanguageCfg* cfg = TavikLocalization::FindLanguage(PlayerPrefs::GetString("ChoosingLanguage", "English"));
    if (!cfg) return;
    if (TavikLocalization* localization = TavikLocalization::Instance().get()) localization->SelectFontsFor(*cfg);
}

// Chooses where the player goes after login: to the menu if the first mission of the first chapter
// is cleared, otherwise straight into that mission.
void MainGameManager::FinishLogin() {
    HTTP* http = HTTP::Instance();
    const auto* chapters = http && http->UserInfo().ChapterInfoList ? &*http->UserInfo().ChapterInfoList : nullptr;
    // A missing or empty chapter list counts as a first mission never cleared.
    const bool firstCleared = chapters && !chapters->empty() && chapters->front().IsMissionClear(0);
    if (firstCleared) {
        ScreenLogin* login = nullptr;
        // Without a GUI manager or a login screen to end, the menu scene is loaded directly.
        if (MainGUIManager* gui = MainGUIManager::instance())
            login = dynamic_cast<ScreenLogin*>(gui->GetScreen(GAME_SCREEN::ScreenLogin, true));
        if (login) login->EndLogin();
        else ScreenLogin::LoadMenuScene();
        return;
    }
    if (!http) return;
    Log::Info("MainGameManager: the first mission was never cleared; starting it");
    // The selection is set before the request goes out, so it matches the mission being started.
    http->SetCurrentChapterSelected(0);
    http->SetCurrentMissionSelected(0);
    HTTPStartMissionRequest request;
    request.ChapterIdx = 0;
    request.MissionIdx = 0;
    request.Type = MISSION_TYPE::STORY;
    http->StartMission(std::move(request));
}

// Called when user data arrives. It restarts the countdown and asks for another refresh when the
// value has dropped more than 30 s below the last mark. With a mark of 300, a value of 250 moves
// the mark to 250 and sends; 280 changes nothing; 320 only raises the mark.
void MainGameManager::UpdateTimeTheLuc() {
    LastTimeUpdateTheLuc = Now();
    const GamerInfo* gamer = HTTP::CurrentProfile();
    // Cleared first, so a missing profile or unreadable text does not leave the old countdown
    // running.
    RemainTime1TheLuc = {};
    if (gamer) {
        if (auto span = platform::TimeSpan::Parse(gamer->RemainTime1TheLuc)) RemainTime1TheLuc = *span;
    }
    // Must come before the send below, which would otherwise be refused as still pending.
    refreshSentAt_ = -1;  // the user data just arrived
    const double s = RemainTime1TheLuc.TotalSeconds();
    if (s < remainRevengeCheck - 30) {
        remainRevengeCheck = s;
        SendUserDataRefresh();
    }
    if (s > remainRevengeCheck) remainRevengeCheck = s;
}

void MainGameManager::SendUserDataRefresh() {
    const float now = Time::realtimeSinceStartup();
    // A negative time means no request is pending. One sent at 100 s blocks others until 135 s,
    // unless user data arrives earlier.
    if (refreshSentAt_ >= 0 && now - refreshSentAt_ < kRefreshPendingSeconds) return;  // one at a time
    HTTP* http = HTTP::Instance();
    if (!http) return;
    refreshSentAt_ = now;
    http->RequestUpdateUserInfo();
}

// Time until the next energy point: the stored remainder less the time since it arrived, so 300 s
// stored 40 s ago gives 260. Full energy or missing data gives an empty span. At zero or below it
// also requests a refresh, so a caller polling it relies on the one-at-a-time check; the result
// may be negative until the answer comes.
platform::TimeSpan MainGameManager::Get1EnergyRemainTime() {
    const GamerInfo* gamer = HTTP::CurrentProfile();
    const auto& other = ConfigManager::instance().OtherCfg();
    if (!gamer || !other || gamer->TheLuc >= other->MaxTheLuc) return {};
    const platform::TimeSpan r = RemainTime1TheLuc - (Now() - LastTimeUpdateTheLuc);
    if (r.TotalSeconds() <= 0) SendUserDataRefresh();
    return r;
}

platform::TimeSpan MainGameManager::GetFullEnergyRemainTime() {
    const GamerInfo* gamer = HTTP::CurrentProfile();
    const auto& other = ConfigManager::instance().OtherCfg();
    if (!gamer || !other) return {};
    const int missing = other->MaxTheLuc - gamer->TheLuc;
    if (missing <= 0) return {};
    // The point now recovering is counted by its own remainder, the others at full length. With 3
    // missing, 5 minutes each and 4 minutes left on the current one, that is 2 * 5 + 4 = 14
    // minutes.
    return platform::TimeSpan::FromMinutes(static_cast<double>(missing - 1) * other->SoPhutHoiTheLuc) +
           Get1EnergyRemainTime();
}

}  // namespace game

using game::MainGameManager;
using engine::Behaviour;
TAVIK_REGISTER(MainGameManager, Behaviour) {
    c.Method("ReadAllConfig", &MainGameManager::ReadAllConfig);
    c.Method("FinishLogin", &MainGameManager::FinishLogin);
}
