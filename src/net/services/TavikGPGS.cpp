/*
 * Signs the player in to the platform's game service, sends the server login that follows, and
 * reports achievements and avatars. StartSignIn opens a wait popup and asks the service; either
 * its answer or the popup's timeout sends the login, and attempt_ with signIn_ keeps one attempt
 * from sending two. The Process methods turn game events into achievement steps, which
 * IncrementAchievement queues and Update sends one at a time. Service answers arrive later, so the
 * callbacks hold a Ref and drop the answer when their object is gone.
 */
#include "net/services/TavikGPGS.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/CampaignConfig.h"
#include "foundation/ConfigManager.h"
#include "foundation/KeptAlive.h"
#include "foundation/LocalizedText.h"
#include "net/HTTP.h"
#include "platform/Device.h"
#include "platform/Http.h"
#include "platform/Services.h"

using namespace engine;

namespace game {

namespace {

// Null without a World or without a game service; callers check it on each use, also inside
// delayed callbacks.
platform::GameService* Service() {
    if (!World::HasCurrent()) return nullptr;
    return platform::Services::Current().gameService.get();
}

void ShowTexture(ui::UITexture* texture, const std::string& picture) {
    // The picture is set before the widget is activated, so it does not appear with its old one.
    texture->mainTexture = picture;
    texture->gameObject()->SetActive(true);
}

}  // namespace

TavikGPGS* TavikGPGS::Instance() {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().Singleton<TavikGPGS>().get();
}

void TavikGPGS::Awake() {
    // A reload of the login scene: the first wrapper stays.
    if (!KeepAlive(this)) {
        // Marks the copy so that its Update, OnDestroy and SendDeviceLogin do nothing.
        duplicate_ = true;
        return;
    }
    // Each known achievement starts at 0 percent until OnLoginSuccess brings the service's own
    // numbers.
    for (int i = 0; i < EnumCount<AchievementCode>(); ++i)
        AchievementCurrentProgress[GetAchievementID(static_cast<AchievementCode>(i))] = 0;
    // Gives the wait popup the object whose SendDeviceLogin it uses when the sign-in takes too
    // long.
    PopupNetworkLoading::SetLoginSender(this);
    if (platform::GameService* gs = Service()) {
        platform::GameServiceConfig config;
        config.requestEmail = true;
        config.debugLog = true;
        gs->Configure(config);
        Log::Info("TavikGPGS: game service configured (e-mail requested: {}, debug log: {})",
                  config.requestEmail, config.debugLog);
    }
}

void TavikGPGS::OnDestroy() {
    // A copy never registered itself, and clearing here would cut off the first wrapper, which is
    // still in use.
    if (duplicate_) return;
    PopupNetworkLoading::SetLoginSender(nullptr);
}

// Spaces out the reports: at most one queued action runs per kReportInterval, in the order they
// were added. The timer also runs while the queue is empty.
void TavikGPGS::Update() {
    if (duplicate_) return;
    IncrementAchievementEplasedTime += Time::deltaTime();
    // A small margin keeps float sums of frame times from missing the interval by a rounding step.
    if (IncrementAchievementEplasedTime + 1e-5f < kReportInterval) return;
    IncrementAchievementEplasedTime = 0;
    if (QueueIncrementAchievements.empty()) return;
    auto action = std::move(QueueIncrementAchievements.front());
    // Taken off the queue before it runs, so an action that adds another one finds the queue in
    // order.
    QueueIncrementAchievements.pop_front();
    if (action) action();
}

// ---- sign-in

void TavikGPGS::Login() {
    // An empty id means that no social account is attached to the login.
    StartSignIn({});
}

void TavikGPGS::LoginWithFbGoogleApple(const std::string& facebookID) {
    PopupNetworkLoading::Create(LocalizedText::Get("LoadingLabel"), kLinkWaitLife, true,
                                PopupNetworkLoading::PopupType::NORMAL);
    StartSignIn(facebookID);
}

// The popup, the attempt number and the Waiting state are all set before Authenticate is called,
// because its answer is checked against them and might come at once.
void TavikGPGS::StartSignIn(const std::string& facebookID) {
    PopupNetworkLoading::Create(LocalizedText::Get("AndroidLoginLabel"), kLoginWaitLife, true,
                                PopupNetworkLoading::PopupType::NATIVE_LOGIN);
    // The callback keeps this number by value; after a newer StartSignIn it no longer equals
    // attempt_, and the old answer is recognised as late.
    const int attempt = ++attempt_;
    signIn_ = SignIn::Waiting;
    platform::GameService* gs = Service();
    if (!gs) {
        // The state stays Waiting here, which lets SendDeviceLogin through when the popup runs
        // out.
        Log::Warn("TavikGPGS: no game service; the wait popup's device login follows");
        return;
    }
    Ref<TavikGPGS> self(this);
    gs->Authenticate([self, attempt, facebookID](bool success) {
        if (TavikGPGS* me = self.get()) me->OnSignInAnswer(attempt, success, facebookID);
    });
}

// Sends the login for an attempt unless one has gone out. Suppose attempt 1 waits, the popup runs
// out and SendDeviceLogin sends the login: a late success for attempt 1 then only loads the
// achievements. Had attempt 2 started meanwhile, the answer to attempt 1 would do nothing but log.
void TavikGPGS::OnSignInAnswer(int attempt, bool success, const std::string& facebookID) {
    platform::GameService* gs = Service();
    if (attempt != attempt_ || signIn_ != SignIn::Waiting) {
        // The fallback (or a newer attempt) already took care of the login.
        Log::Info("TavikGPGS: sign-in answer ({}) after this attempt's login went out; no second login",
                  success ? "signed in" : "failed");
        // The player is signed in to the service even though the login went by device, so the
        // achievement percents are still worth loading.
        if (success && gs && attempt == attempt_) OnLoginSuccess();
        return;
    }
    // Set before the request goes out, so that a popup timeout from now on sends no second login.
    signIn_ = SignIn::LoginSent;
    HTTP* http = HTTP::Instance();
    if (!http) return;
    HTTPLoginRequest request;
    request.FacebookID = facebookID;
    if (success && gs) {
        request.SuggestDisplayName = gs->userName();
        request.DeviceID = platform::DeviceInfo::Current().deviceUniqueIdentifier();
        request.LoginType = LoginType::GOOGLE;
        request.GoogleID = gs->userId();
        Log::Info("TavikGPGS: signed in to the game service as {}; logging in", request.SuggestDisplayName);
        http->Login(request);
        OnLoginSuccess();
    } else {
        Log::Info("TavikGPGS: game-service sign-in failed; logging in by device identifier");
        // The social id set above stays in the request, so a social login works without the game
        // service too.
        request.LoginType = LoginType::DEVICE_ID;
        request.SuggestDisplayName.clear();
        request.DeviceID = http->DeviceID;
        http->Login(request);
    }
}

// The popup's way out when no answer came. A state other than LoginSent lets it through, and it
// then closes the attempt, so that a later answer does not log in again.
void TavikGPGS::SendDeviceLogin(int loginType, const std::string& suggestDisplayName) {
    if (duplicate_) return;
    if (signIn_ == SignIn::LoginSent) {
        Log::Info("TavikGPGS: the wait popup ran out after this attempt's login went out; no second login");
        return;
    }
    signIn_ = SignIn::LoginSent;
    HTTP* http = HTTP::Instance();
    if (!http) return;
    Log::Info("TavikGPGS: no sign-in answer in time; logging in by device identifier");
    HTTPLoginRequest request;
    // The popup passes a plain number; it has to be the value of a LoginType, as the cast does not
    // check it.
    request.LoginType = static_cast<LoginType>(loginType);
    request.DeviceID = http->DeviceID;
    request.SuggestDisplayName = suggestDisplayName;
    http->Login(request);
}

// Links the game-service account to this device and sends no ordinary login, so attempt_ and
// signIn_ are left alone. A missing service or a refused sign-in closes the popup at once.
void TavikGPGS::CheckAndLinkAccount() {
    PopupNetworkLoading::Create(LocalizedText::Get("LoadingLabel"), kLinkWaitLife, true,
                                PopupNetworkLoading::PopupType::NORMAL);
    const std::string deviceId = platform::DeviceInfo::Current().deviceUniqueIdentifier();
    platform::GameService* gs = Service();
    if (!gs) {
        PopupNetworkLoading::DestroyPopup();
        return;
    }
    Ref<TavikGPGS> self(this);
    gs->Authenticate([self, deviceId](bool success) {
        TavikGPGS* me = self.get();
        if (!me) return;
        if (!success) {
            PopupNetworkLoading::DestroyPopup();
            return;
        }
        platform::GameService* s = Service();
        HTTP* http = HTTP::Instance();
        if (!s || !http) return;
        HTTPCheckAndLinkRequest request;
        request.DeviceID = deviceId;
        request.LoginType = LoginType::GOOGLE;
        request.GoogleID = s->userId();
        http->CheckAndLinkGoogleAppleID(request);
        me->OnLoginSuccess();
    });
}

void TavikGPGS::LogOut() {
    if (platform::GameService* gs = Service()) gs->SignOut();
}

bool TavikGPGS::IsLoginSuccess() const {
    const platform::GameService* gs = Service();
    return gs && gs->IsSignedIn();
}

// Refreshes the known percents from the service. Achievements missing from the answer keep their
// stored value. IncrementAchievement relies on these numbers to skip what is already complete.
void TavikGPGS::OnLoginSuccess() {
    platform::GameService* gs = Service();
    if (!gs) return;
    Ref<TavikGPGS> self(this);
    gs->LoadAchievements([self](const std::vector<platform::AchievementState>& list) {
        TavikGPGS* me = self.get();
        if (!me) return;
        for (const auto& a : list) me->AchievementCurrentProgress[a.id] = a.percent;
    });
}

// ---- avatars

void TavikGPGS::LoadAvatar(ui::UITexture* texture) {
    if (!texture || !IsLoginSuccess()) return;
    // Hidden first, so the widget shows nothing until a picture is there.
    texture->gameObject()->SetActive(false);
    const platform::GameService* gs = Service();
    if (gs->avatar()) {
        ShowTexture(texture, gs->avatarUrl());
        return;
    }
    // The service may be signed in before its picture has arrived, so the rest is left to polling.
    StartCoroutine(WaitForAvatar(Ref<ui::UITexture>(texture)));
}

// Takes the Ref by value because the coroutine outlives the call that started it. It waits before
// each look, as LoadAvatar has just looked, and when the polls run out the widget stays hidden.
Routine TavikGPGS::WaitForAvatar(Ref<ui::UITexture> texture) {
    for (int i = 0; i < kAvatarPolls; ++i) {
        // Real time, so the polling goes on while the time scale is 0.
        co_await WaitForSecondsRealtime{kAvatarPollInterval};
        const platform::GameService* gs = Service();
        if (!texture || !gs) co_return;
        if (gs->avatar()) {
            ShowTexture(texture.get(), gs->avatarUrl());
            co_return;
        }
    }
}

// Shows a picture from an address. An empty or refused address, a failed request or an empty body
// leaves the widget hidden.
void TavikGPGS::LoadAvatar(ui::UITexture* texture, const std::string& url) {
    if (!texture) return;
    texture->gameObject()->SetActive(false);
    if (url.empty()) return;
    // The address comes with another player's run: only the game service's own hosts are asked.
    if (!World::HasCurrent() || !platform::Services::Current().settings.AllowsAvatarUrl(url)) {
        Log::Warn("TavikGPGS: the avatar address is not on a host of the game service; it is not fetched");
        return;
    }
    Ref<ui::UITexture> target(texture);
    platform::HttpClient::Get(url, [target, url](const platform::HttpResult& result) {
        // The widget may have been destroyed while the request was running.
        if (!target) return;
        if (result.succeeded() && !result.body.empty())
            ShowTexture(target.get(), url);
        else
            Log::Info("TavikGPGS: no picture at the avatar address (HTTP {})", result.statusCode);
    });
}

std::string TavikGPGS::GetAvatarUrl() const {
    const platform::GameService* gs = Service();
    return gs ? gs->avatarUrl() : std::string();
}

// ---- achievements

std::string TavikGPGS::GetAchievementID(AchievementCode code) {
    if (!World::HasCurrent()) return {};
    // The settings are looked up by the enum value's name, so renaming a value in AchievementCode
    // also needs the matching setting renamed.
    return platform::Services::Current().settings.AchievementId(EnumName(code));
}

// Queues one report in one of three forms: -1 completes the achievement, a plain count is added by
// the service, and with is_percent the value is the progress so far, measured against the total in
// the config table. Nothing is queued when signed out or when the stored percent has reached 100.
void TavikGPGS::IncrementAchievement(AchievementCode code, int increment_value, bool is_percent) {
    platform::GameService* gs = Service();
    if (!gs || !gs->IsSignedIn()) {
        Log::Info("Not Authenticated");
        return;
    }
    const std::string id = GetAchievementID(code);
    double current = 0;
    if (auto it = AchievementCurrentProgress.find(id); it != AchievementCurrentProgress.end()) {
        current = it->second;
        if (current >= 100) return;
    }
    Ref<TavikGPGS> self(this);
    // Stores a successful report's percent.
    auto record = [self, id](double percent) {
        // Calling record(percent) makes the callback for one report. The percent is stored only
        // when the service accepts it, so a failed report can be queued again later.
        return [self, id, percent](bool ok) {
            if (TavikGPGS* me = self.get(); me && ok) me->AchievementCurrentProgress[id] = percent;
        };
    };
    // Checked before is_percent, so -1 means completion in both modes. The action asks for the
    // service again when it runs, as it may be gone by then.
    if (increment_value == -1) {
        QueueIncrementAchievements.push_back([id, done = record(100)] {
            if (platform::GameService* s = Service()) s->ReportProgress(id, 100, done);
        });
        return;
    }
    if (!is_percent) {
        // The service does the adding, so the percent stored here does not change; the next
        // OnLoginSuccess brings it up to date.
        QueueIncrementAchievements.push_back([id, increment_value] {
            if (platform::GameService* s = Service())
                s->IncrementAchievement(id, increment_value, [](bool) {});
        });
        return;
    }
    const std::string_view name = EnumName(code);
    int total = 0;
    if (const auto& table = ConfigManager::instance().AchievementCfg())
        if (const auto row = table->find(name); row != table->end()) total = row->second;
    // A missing table or row leaves the total at 0, and no percentage can be formed from that.
    if (total <= 0) {
        Log::Warn(
            "TavikGPGS: achievement {} has no positive total in the \"Achievement\" table; not reported",
            name);
        return;
    }
    const double percent = AchievementPercent(increment_value, total);
    // Only a rise is reported: with 40 stored, 35 and 40 are dropped and 45 is queued.
    if (percent <= current) return;
    QueueIncrementAchievements.push_back([id, percent, done = record(percent)] {
        if (platform::GameService* s = Service()) s->ReportProgress(id, percent, done);
    });
}

void TavikGPGS::ShowAchievement() {
    if (!IsLoginSuccess()) {
        Log::Info("Not Authenticated");
        return;
    }
    // IsLoginSuccess has just found the service, so the pointer is not null here.
    Service()->ShowAchievementsUI();
}

void TavikGPGS::ResetAchievement() {
    if (!IsLoginSuccess()) Log::Info("Not Authenticated");
}

// Matches chapters to achievements by position, the first chapter to New_Recruit and so on. With
// six chapters in the list only the first four are looked at, and with two only two. A chapter
// that is not clear does not stop the later ones.
void TavikGPGS::ProcessClearChapterAchievements() {
    static constexpr AchievementCode kCodes[] = {AchievementCode::New_Recruit, AchievementCode::Private,
                                                 AchievementCode::Veteran, AchievementCode::Special_Force};
    HTTP* http = HTTP::Existing();
    if (!http || !http->UserInfo().ChapterInfoList) return;
    const auto& chapters = *http->UserInfo().ChapterInfoList;
    const std::size_t n = std::min(chapters.size(), std::size(kCodes));
    for (std::size_t i = 0; i < n; ++i)
        if (chapters[i].IsChapterClear()) Unlock(kCodes[i]);
}

void TavikGPGS::ProcessWeeklyEventMissions() {
    Unlock(AchievementCode::Visitor);
    // Counts one more step on each call, unlike the unlock above.
    IncrementAchievement(AchievementCode::Regular, 1, false);
}

void TavikGPGS::ProcessKillEnemies(int num_enemies) {
    // Also keeps out -1, which IncrementAchievement would take as an order to complete the
    // achievement.
    if (num_enemies <= 0) return;
    for (auto c : {AchievementCode::Hero_1, AchievementCode::Hero_2, AchievementCode::Hero_3,
                   AchievementCode::Hero_4, AchievementCode::Hero_5})
        IncrementAchievement(c, num_enemies, false);
}

// The first kill is enough for the first achievement; the other four are given the number of kills
// to add.
void TavikGPGS::ProcessUsingKnife(int num_kill) {
    if (num_kill <= 0) return;
    Unlock(AchievementCode::Close_Quarter_Specialist_1);
    for (auto c : {AchievementCode::Close_Quarter_Specialist_2, AchievementCode::Close_Quarter_Specialist_3,
                   AchievementCode::Close_Quarter_Specialist_4, AchievementCode::Close_Quarter_Specialist_5})
        IncrementAchievement(c, num_kill, false);
}

void TavikGPGS::ProcessPickUpWeapons(int num_weapon) {
    // As with the kills, a value of -1 must not reach IncrementAchievement.
    if (num_weapon <= 0) return;
    for (auto c : {AchievementCode::Scavenger_1, AchievementCode::Scavenger_2, AchievementCode::Scavenger_3,
                   AchievementCode::Scavenger_4, AchievementCode::Scavenger_5})
        IncrementAchievement(c, num_weapon, false);
}

// Gives one achievement per call: Mastery when everything in the tree is unlocked, otherwise
// Starter. The player data must already hold the new unlock, or the last one of a tree still
// counts as Starter.
void TavikGPGS::ProcessUnlock(UnlockTreeEnum unlock_type) {
    HTTP* http = HTTP::Existing();
    if (!http || !http->UserInfo().Gamer) return;
    const GamerInfo& gamer = *http->UserInfo().Gamer;
    switch (unlock_type) {
        case UnlockTreeEnum::GUN_BASIC_TREE:
            Unlock(gamer.CheckUnlockAllGunBasic() ? AchievementCode::CommonMastery
                                                  : AchievementCode::CommonStarter);
            break;
        case UnlockTreeEnum::GUN_ADVANCE_TREE:
            Unlock(gamer.CheckUnlockAllGunAdvance() ? AchievementCode::SpecialMastery
                                                    : AchievementCode::SpecialStarter);
            break;
        case UnlockTreeEnum::CHARACTER_TREE:
            Unlock(gamer.CheckUnlockAllCharacter() ? AchievementCode::UtilityMastery
                                                   : AchievementCode::UtilityStarter);
            break;
    }
}

// One battle counts as one step for all three achievements.
void TavikGPGS::ProcessPvpBattle() {
    for (auto c : {AchievementCode::FreshBlood, AchievementCode::Guru, AchievementCode::Champion})
        IncrementAchievement(c, 1, false);
}

void TavikGPGS::ProcessPvpSkin() {
    Unlock(AchievementCode::Billionaire);
}

void TavikGPGS::ProcessLoginConsecutively(int count) {
    // Must stay in rising order of days, because the loop stops at the first step not reached.
    static constexpr struct {
        int days;
        AchievementCode code;
    } kSteps[] = {{3, AchievementCode::Fanatic_1},
                  {7, AchievementCode::Fanatic_2},
                  {15, AchievementCode::Fanatic_3},
                  {30, AchievementCode::Fanatic_4},
                  {365, AchievementCode::Fanatic_5}};
    for (const auto& s : kSteps) {
        // A count of 10 passes 3 and 7, unlocks Fanatic_1 and Fanatic_2, and stops at 15.
        if (count < s.days) break;
        Unlock(s.code);
    }
}

}  // namespace game

using engine::Behaviour;
using game::TavikGPGS;
// The methods registered here take no arguments; those that need a value, such as
// ProcessKillEnemies, are called from code.
TAVIK_REGISTER(TavikGPGS, Behaviour) {
    c.Method("Login", &TavikGPGS::Login);
    c.Method("CheckAndLinkAccount", &TavikGPGS::CheckAndLinkAccount);
    c.Method("LogOut", &TavikGPGS::LogOut);
    c.Method("OnLoginSuccess", &TavikGPGS::OnLoginSuccess);
    c.Method("ShowAchievement", &TavikGPGS::ShowAchievement);
    c.Method("ResetAchievement", &TavikGPGS::ResetAchievement);
    c.Method("ProcessClearChapterAchievements", &TavikGPGS::ProcessClearChapterAchievements);
    c.Method("ProcessWeeklyEventMissions", &TavikGPGS::ProcessWeeklyEventMissions);
    c.Method("ProcessPvpBattle", &TavikGPGS::ProcessPvpBattle);
    c.Method("ProcessPvpSkin", &TavikGPGS::ProcessPvpSkin);
}
