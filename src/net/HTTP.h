#pragma once
// The game server's one client. Each operation is one POST of its request record, as enciphered
// JSON, to ServerURL + "/" + path; its reply handler runs later on the main thread, applies the
// reply (user data first, then screens and popups) and reports every failure by a popup:
//
//   transport failure      -> "NETWORK_ERROR" / "NETWORK_TIMEOUT" / "NETWORK_FAIL_UNKNOWN"
//   unreadable reply       -> "Can't read server response" with the reply text
//   status 4 or 6          -> its popup, then the operation's follow-up or "LoginScene"
//   any other refusal      -> "Request By Server Result" with the server's message
//
// and closes the network-wait popup whatever the outcome. Nothing is resent.
//
//   HTTP* http = HTTP::Instance();           // "__Ulq_HTTP", kept across scene loads
//   http->Login(request);                    // later: http->UserInfo() holds the user's data
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "net/Aes.h"
#include "net/NetHooks.h"
#include "net/NetSettings.h"
#include "net/records/Operations.h"
#include "platform/Http.h"

namespace game {

class HTTP : public engine::Behaviour {
public:
    using FollowUp = std::function<void()>;
    using ReplyHandler = std::function<void(const platform::HttpResult&)>;

    static constexpr int kGamerVersion = 100;  // the client's version, gated by the login
    static constexpr float kWaitPopupLife = 30;
    static constexpr const char* kObjectName = "__Ulq_HTTP";
    static constexpr const char* kSceneMain = "MainSceneVersion2";
    static constexpr const char* kSceneLogin = "LoginScene";

    // The client; created on first use on a new object kept across scene loads.
    static HTTP* Instance();
    // The client when it exists (never created just to ask); null otherwise.
    static HTTP* Existing();
    // Its user's profile; null without a client or before a login.
    static const GamerInfo* CurrentProfile();

    void Awake() override;
    void Update() override;

    // ---- settings and hooks
    const std::string& ServerURL() const { return serverURL; }
    void SetServerURL(std::string url) { serverURL = std::move(url); }
    // Takes the key and address of the settings.
    void ApplySettings(const NetSettings& settings);
    void SetAes(Aes cipher) { aes = std::move(cipher); }
    const Aes& GetAes() const { return aes; }
    // Null: the popups are skipped (a missing hook logs one line, the first time it is skipped).
    void SetPopups(std::shared_ptr<INetPopups> popups) { popups_ = std::move(popups); }
    void SetSceneLoader(std::shared_ptr<ISceneLoader> loader) { sceneLoader_ = std::move(loader); }
    void SetLoginFlow(std::shared_ptr<ILoginFlow> flow) { loginFlow_ = std::move(flow); }
    void SetAccountScreens(std::shared_ptr<IAccountScreens> screens) { accountScreens_ = std::move(screens); }
    void SetMissionFlow(std::shared_ptr<IMissionFlow> flow) { missionFlow_ = std::move(flow); }
    void SetUserDataListener(std::shared_ptr<IUserDataListener> l) { userDataListener_ = std::move(l); }
    void SetMissionScreens(std::shared_ptr<IMissionScreens> screens) { missionScreens_ = std::move(screens); }
    // Seconds of every request; the "Other" table's NetworkTimeout when not set.
    void SetTimeoutOverride(std::optional<double> seconds) { timeoutOverride_ = seconds; }
    double RequestTimeout() const;

    // ---- state read by the menus and the mission between requests
    HTTPUserInfo& UserInfo() { return userInfo; }
    const HTTPUserInfo& UserInfo() const { return userInfo; }
    void SetUserInfo(HTTPUserInfo info) { userInfo = std::move(info); }
    int currentChapterSelected() const { return currentChapterSelected_; }
    int currentMissionSelected() const { return currentMissionSelected_; }
    // Guarded: a locked chapter, or a mission beyond the latest reached one, leaves the old value.
    void SetCurrentChapterSelected(int value);
    void SetCurrentMissionSelected(int value);
    float RealDeltaTime() const { return realDeltaTime_; }
    void SetRealDeltaTime(float v) { realDeltaTime_ = v; }

    std::string DeviceID;
    std::optional<HTTPStartMissionResponse> PreviousStartMissionResponse;
    bool isShowPvPReward = false;
    bool IsRestartLevel = false;
    int PreviousMissionUseRevival = 0;
    std::optional<HTTPEndBossMissionRequest> LastEndBossMissionRequest;  // a boss fight's end, as sent
    int loseBPTichLuy = 0;
    int SoLanDaHoiSinhDanhBoss = 0;
    int TongDameDanhBoss = 0;
    bool requestOpenDanhBossPopup = false;
    float PreviousRealTime = 0;

    // ---- the roads
    // Sends `json` to ServerURL/path. False when nothing was sent: the cipher failed (the request
    // never goes out in the clear; the network-error popup shows instead) or no World.
    bool SendRequest(std::string_view path, const std::string& json, ReplyHandler onRequestFinish,
                     bool showLoadingPopup, std::string_view loadingLabel);
    // The transport check: true when a reply arrived (any HTTP status); otherwise shows the
    // network failure popup.
    bool PostProcessResponse(const platform::HttpResult& reply);
    // Deciphers (plain JSON passes unchanged) and maps the reply; none shows the unreadable-reply
    // popup with `followUp`.
    template <class Response>
    std::optional<Response> ReadReply(const platform::HttpResult& reply, FollowUp followUp);
    void OnRequestFailByServerResult(HTTP_STATUS_CODE status, const std::string& errorMsg, FollowUp followUp);
    void OnRequestFailByCantReadResult(const std::string& reply, FollowUp followUp);
    void CloseNetworkWait();
    // A one-button popup of the client; `buttonKey`: the localization key of the button's text.
    void ShowPopup(const std::string& title, FollowUp followUp, const std::string& message,
                   std::string_view buttonKey = "YES");

    // How an operation travels and what it makes of a refusal.
    struct OperationOptions {
        bool stamp = true;                    // "GID" and "AccessToken" from the user data
        bool showWait = true;                 // the network-wait popup
        std::string_view label = "LoadingLabel";
        bool acceptProcessed = false;         // status 5 counts as accepted (end of mission / boss)
        bool applyUserDataOnRefusal = false;  // a refused reply's user data is applied first
        FollowUp followUp;                    // of the refusal and unreadable popups
        bool loginOnStatus4 = false;          // status 4 ignores followUp (so "LoginScene")
        // Runs on a refused or unreadable reply (after its popup) or a transport failure.
        std::function<void(std::optional<HTTP_STATUS_CODE>)> onFailure;
    };
    // One operation: sends, then on an accepted reply calls onAccepted; refusals route as above.
    template <Operation Op>
    bool Send(typename OperationTraits<Op>::Request request,
              std::function<void(typename OperationTraits<Op>::Response&)> onAccepted, OperationOptions options = {});

    // ---- utilities
    void LoadSceneMain();
    void LoadSceneLogin();
    // Any scene, behind the loading screen.
    void LoadScene(const std::string& sceneName);
    void GoToUpdateStore();
    // The revenge mark of the menus: the user data's note of the day names a revenge.
    void CheckBSNAttacked();
    bool isAttackedRecently() const { return isAttackedRecently_; }
    void OnRequestSuccess() {}
    void RequestBattlePoint() {}
    // Merges reply user data (absent: nothing) and tells the listener what changed.
    UserInfoUpdateResult ApplyUserData(const std::optional<HTTPUserInfo>& data);

    // ---- login and account
    void Login(HTTPLoginRequest request);
    void RequestChangeDisplayName(HTTPChangeDisplayNameRequest request);
    void CheckAndLinkGoogleAppleID(HTTPCheckAndLinkRequest request);
    void CheckAndLinkFacebookID(HTTPCheckAndLinkRequest request);
    void ResolveLinkGoogleAppleConflict(HTTPResolveLinkConflictRequest request);
    void ResolveLinkFacebookConflict(HTTPResolveLinkConflictRequest request);
    void RequestUpdateUserInfo();

    // ---- missions
    void StartMission(HTTPStartMissionRequest request);
    // The run's side of an accepted start reply: the start sound, the revive count reset, a new run,
    // the reply kept as the run's start, its user data merged and "StartBattle" logged.
    void AcceptStartReply(HTTPStartMissionResponse& reply);
    // The started mission's scene behind the loading screen (endless: the table's one scene), then
    // the in-game screen.
    void EnterMissionScene(const HTTPStartMissionResponse& reply);
    void LoseMissionRestart();
    void LoseMissionRevival();
    // The base attack's ends against the defender's map and gold of the run (src/missionapi/BaseModeRun.h):
    // a loss names the defender (`defender` none: 0), a win the defender's gold and map weight.
    void LoseBSNMissionBackToMenu(const BSNMapInfo* defender);
    void WinBsnMission(float totalWeights, int battlePoint, const BSNMapInfo* defender, int defenderGold);
    void GetBossInfo(bool showPopup);
    void StartBossMission(BossType loai);
    void FinishBossMission();
    void OnResponseEndBossFailByServer() { LoadSceneMain(); }
    static int GetTheLucRestart(MISSION_TYPE type);
    static int GetGemHoiSinh(MISSION_TYPE type);
    // The number of the run: +1 per accepted start reply (the end's once-per-run bookkeeping
    // tells runs apart by it).
    int RunId() const { return runId_; }
    // The mode and mission of the run's start reply, as its analytics events carry them.
    platform::AnalyticsParams ModeParams() const;
    const std::optional<HTTPBossInfoResponse>& LastBossInfoResponse() const { return lastBossInfoResponse_; }
    void SetLastBossInfoResponse(std::optional<HTTPBossInfoResponse> r) { lastBossInfoResponse_ = std::move(r); }

    // ---- economy
    // The claim ids of a watched video at a device time (ticks).
    HTTPGetRewardFromWatchAdRequest MakeWatchAdClaim(HTTPGetRewardFromWatchAdRequest::RewardType rewardType,
                                                     std::int64_t deviceTicks) const;

    // ---- base attack (its operations: src/basemode/BaseAttackOperations.h)
    // The level of the user's gun of that kind; a missing one is added at level 1.
    int UpgradeGun(int type);

private:
    void OnStartReply(HTTPStartMissionResponse& reply);
    void AfterStartReply();
    // The end's bookkeeping and its request, which the mission keeps (src/mission); the base
    // attack's end and the restart reach them through the mission flow until they move beside it.
    void CountLossOnce();
    void ReportEndOnce(bool win, std::optional<bool> x5);
    void SendEndMission(HTTPEndMissionRequest request);
    // The hooks; null when not set, and then the first time each is asked for logs one line (what
    // it would have done is skipped).
    enum class Hook { Popups, SceneLoader, LoginFlow, AccountScreens, MissionFlow, MissionScreens, UserDataListener };
    template <class I>
    I* Hooked(const std::shared_ptr<I>& hook, Hook which) const {
        if (!hook) NoteMissingHook(which);
        return hook.get();
    }
    void NoteMissingHook(Hook which) const;
    INetPopups* popups() const { return Hooked(popups_, Hook::Popups); }
    ISceneLoader* sceneLoader() const { return Hooked(sceneLoader_, Hook::SceneLoader); }
    ILoginFlow* loginFlow() const { return Hooked(loginFlow_, Hook::LoginFlow); }
    IAccountScreens* accountScreens() const { return Hooked(accountScreens_, Hook::AccountScreens); }
    IMissionFlow* missionFlow() const { return Hooked(missionFlow_, Hook::MissionFlow); }
    IMissionScreens* missionScreens() const { return Hooked(missionScreens_, Hook::MissionScreens); }
    IUserDataListener* userDataListener() const { return Hooked(userDataListener_, Hook::UserDataListener); }
    void Stamp(HTTPRequestBase& request) const;
    void CheckAndLink(Operation op, HTTPCheckAndLinkRequest request);
    void ResolveConflict(Operation op, HTTPResolveLinkConflictRequest request);

    std::string serverURL;
    Aes aes;
    HTTPUserInfo userInfo;
    int currentChapterSelected_ = -1;
    int currentMissionSelected_ = -1;
    float realDeltaTime_ = 0;
    bool isAttackedRecently_ = false;
    std::optional<double> timeoutOverride_;
    std::shared_ptr<INetPopups> popups_;
    std::shared_ptr<ISceneLoader> sceneLoader_;
    std::shared_ptr<ILoginFlow> loginFlow_;
    std::shared_ptr<IAccountScreens> accountScreens_;
    std::shared_ptr<IMissionFlow> missionFlow_;
    std::shared_ptr<IMissionScreens> missionScreens_;
    std::shared_ptr<IUserDataListener> userDataListener_;
    mutable unsigned missingHooksLogged_ = 0;  // one bit per Hook
    std::optional<HTTPBossInfoResponse> lastBossInfoResponse_;
    int runId_ = 0;  // +1 per accepted start reply
};

// ---- templates

template <class Response>
std::optional<Response> HTTP::ReadReply(const platform::HttpResult& reply, FollowUp followUp) {
    std::string text;
    auto record = DecodeReply<Response>(aes, reply.body, &text);
    if (!record) OnRequestFailByCantReadResult(text, std::move(followUp));
    return record;
}

template <Operation Op>
bool HTTP::Send(typename OperationTraits<Op>::Request request,
                std::function<void(typename OperationTraits<Op>::Response&)> onAccepted, OperationOptions options) {
    using Response = typename OperationTraits<Op>::Response;
    if (options.stamp) Stamp(request);
    const std::string json = platform::ToJsonText(request);
    engine::Ref<HTTP> self(this);
    const bool showWait = options.showWait;
    const std::string label(options.label);
    auto handler = [self, onAccepted = std::move(onAccepted), options = std::move(options)](
                       const platform::HttpResult& reply) {
        HTTP* http = self.get();
        if (!http) return;
        auto fail = [&](std::optional<HTTP_STATUS_CODE> status) {
            if (options.onFailure) options.onFailure(status);
        };
        if (!http->PostProcessResponse(reply)) {
            fail(std::nullopt);
        } else if (auto response = http->ReadReply<Response>(reply, options.followUp)) {
            const auto status = response->Status;
            if (status == HTTP_STATUS_CODE::OK ||
                (options.acceptProcessed && status == HTTP_STATUS_CODE::E_PROCESSED_GAME_TOKEN)) {
                if (onAccepted) onAccepted(*response);
            } else {
                if constexpr (requires { response->UpdateUserInfo; }) {
                    if (options.applyUserDataOnRefusal) http->ApplyUserData(response->UpdateUserInfo);
                }
                const bool toLogin = options.loginOnStatus4 && status == HTTP_STATUS_CODE::E_INVALID_ACCESS_TOKEN;
                http->OnRequestFailByServerResult(status, response->ErrorMsg, toLogin ? FollowUp{} : options.followUp);
                fail(status);
            }
        } else {
            fail(HTTP_STATUS_CODE{});
        }
        if (HTTP* h = self.get()) h->CloseNetworkWait();
    };
    return SendRequest(OperationTraits<Op>::path, json, std::move(handler), showWait, label);
}

}  // namespace game
