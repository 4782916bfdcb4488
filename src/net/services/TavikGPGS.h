#pragma once
// The game-service wrapper: signs the player in at login and turns the answer into the server's
// login request, links a signed-in account from the settings, shows avatars, and reports
// achievements. Reports are queued and leave one per 0.15 s of game time; reports that cannot
// raise an achievement any further are dropped before they are queued.
//
//   TavikGPGS::Instance()->Login();                       // the login button
//   TavikGPGS::Instance()->ProcessKillEnemies(12);        // an end-of-mission reply
//
// One login request goes out per sign-in attempt: whichever comes first of the service's answer
// and the wait popup's 40-second fallback sends it, the other sends nothing.
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupNetworkLoading.h"
#include "platform/JsonRecord.h"
#include "ui/UITexture.h"

namespace game {

// A profile document of the game service's social side (no operation reads it).
struct GooglePlusProfile {
    struct Thumbnail {
        std::string St;
        TAVIK_RECORD(Thumbnail, St)
    };
    struct Entry {
        Thumbnail gphotoSthumbnail;
        TAVIK_RECORD(Entry, gphotoSthumbnail)
    };
    std::string version;
    std::string encoding;
    Entry entry;
    TAVIK_RECORD(GooglePlusProfile, version, encoding, entry)
};

class TavikGPGS : public engine::Behaviour, public IDeviceLoginSender {
public:
    static constexpr float kLoginWaitLife = 40;
    static constexpr float kLinkWaitLife = 30;
    static constexpr float kReportInterval = 0.15f;
    static constexpr float kAvatarPollInterval = 0.2f;
    static constexpr int kAvatarPolls = 50;  // about 10 s

    // The live wrapper (the first one of the run), or null.
    static TavikGPGS* Instance();

    // The last known completion of each achievement, in percent, by game-service id.
    std::map<std::string, double> AchievementCurrentProgress;
    // Pending reports, oldest first, and the game time since the last one left.
    std::deque<std::function<void()>> QueueIncrementAchievements;
    float IncrementAchievementEplasedTime = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ---- sign-in and accounts
    void Login();
    void CheckAndLinkAccount();
    void LoginWithFbGoogleApple(const std::string& facebookID);
    void LogOut();
    bool IsLoginSuccess() const;
    void OnLoginSuccess();
    // The wait popup's fallback: the login by the device identifier the server client holds.
    void SendDeviceLogin(int loginType, const std::string& suggestDisplayName) override;

    // ---- avatars
    void LoadAvatar(ui::UITexture* texture);
    // Another player's picture at `url`: fetched only from a host of the game service
    // (PlatformSettings::avatarHosts); any other address leaves the texture hidden (logged).
    void LoadAvatar(ui::UITexture* texture, const std::string& url);
    std::string GetAvatarUrl() const;

    // ---- achievements
    // An increment_value of -1 unlocks; is_percent reports increment_value over the code's total
    // of the "Achievement" table as a percentage.
    void IncrementAchievement(AchievementCode code, int increment_value, bool is_percent);
    void ShowAchievement();
    void ResetAchievement();
    void ProcessClearChapterAchievements();
    void ProcessWeeklyEventMissions();
    void ProcessKillEnemies(int num_enemies);
    void ProcessUsingKnife(int num_kill);
    void ProcessPickUpWeapons(int num_weapon);
    void ProcessUnlock(UnlockTreeEnum unlock_type);
    void ProcessPvpBattle();
    void ProcessPvpSkin();
    void ProcessLoginConsecutively(int count);

    // The game-service id of an achievement (from the platform settings); empty when it has none.
    static std::string GetAchievementID(AchievementCode code);

private:
    enum class SignIn { Idle, Waiting, LoginSent };
    void StartSignIn(const std::string& facebookID);
    void OnSignInAnswer(int attempt, bool success, const std::string& facebookID);
    void Unlock(AchievementCode code) { IncrementAchievement(code, -1, false); }
    engine::Routine WaitForAvatar(engine::Ref<ui::UITexture> texture);

    bool duplicate_ = false;
    SignIn signIn_ = SignIn::Idle;
    int attempt_ = 0;
};

}  // namespace game
