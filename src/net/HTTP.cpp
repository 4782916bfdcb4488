/*
 * Runs the game's network object: requests go out as enciphered JSON in a form field, and replies
 * end as profile changes, popups or a scene change. SendRequest is the outgoing step. On the way
 * back PostProcessResponse sorts out transport failures, OnRequestFailByServerResult handles
 * refusals, and ApplyUserData merges accepted data into userInfo and then tells the user-data
 * listener. Login comes first in a session, because its reply supplies the GID and access token
 * that Stamp copies into requests. Popups, scene loading, login and account screens are reached
 * through hooks that may be null, and their work is then skipped.
 */
#include "net/HTTP.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "platform/UrlEscape.h"

namespace game {

using namespace engine;

TAVIK_REGISTER(HTTP, Behaviour) {
    c.Field("DeviceID", &HTTP::DeviceID);
    c.Field("loseBPTichLuy", &HTTP::loseBPTichLuy);
    c.Method("LoadSceneMain", &HTTP::LoadSceneMain);
    c.Method("LoadSceneLogin", &HTTP::LoadSceneLogin);
}

namespace {
// A function-local static is built on first use, so it does not depend on the initialization order
// of other statics.
Ref<HTTP>& InstanceRef() {
    static Ref<HTTP> instance;
    return instance;
}
}  // namespace

// Returns null when there is no object yet and no current World to make one in, so code that may
// run outside a World must test the result.
HTTP* HTTP::Instance() {
    if (HTTP* h = InstanceRef().get()) return h;
    if (!World::HasCurrent()) return nullptr;
    GameObject* go = GameObject::Create(kObjectName);
    DontDestroyOnLoad(go);
    HTTP* h = go->AddComponent<HTTP>();
    // Stored only after AddComponent returns. Code run inside AddComponent must not call
    // Instance(), which would still find nothing here and create a second object.
    InstanceRef() = h;
    return h;
}

// Unlike Instance(), this creates nothing, so it suits code that only wants to look; the result
// may be null.
HTTP* HTTP::Existing() { return InstanceRef().get(); }

// Points into userInfo.Gamer itself, so use it at once and do not keep it across a change of the
// profile. Null means no object or no profile yet.
const GamerInfo* HTTP::CurrentProfile() {
    HTTP* h = Existing();
    return h && h->userInfo.Gamer ? &*h->userInfo.Gamer : nullptr;
}

// Popups and a server URL set beforehand are kept. A preset URL also skips loading the protocol
// key, so whoever sets it must supply the key as well.
void HTTP::Awake() {
    if (!popups_) popups_ = std::make_shared<NetPopups>();
    if (serverURL.empty()) {
        if (auto settings = LoadNetSettings()) ApplySettings(*settings);
    }
}

// The URL is expected without a trailing slash, since SendRequest adds one. An unusable key is
// only logged here; each later request then stops at the enciphering step.
void HTTP::ApplySettings(const NetSettings& settings) {
    serverURL = settings.ServerURL;
    aes = Aes::FromProtocolKey(settings.ProtocolKey);
    if (!aes.IsValid()) Log::Warn("net: the protocol key is not usable; requests will not be sent");
}

void HTTP::Update() {
    const float now = Time::realtimeSinceStartup();
    // Zero stands for "no frame seen yet". Without this the first delta would be the whole time
    // since startup; with it the first delta is 0, and a step from 10.00 to 10.03 gives 0.03.
    if (PreviousRealTime == 0) PreviousRealTime = now;
    realDeltaTime_ = now - PreviousRealTime;
    PreviousRealTime = now;
}

// An override wins over the "Other" table; before that table is read the result is 0.
double HTTP::RequestTimeout() const {
    if (timeoutOverride_) return *timeoutOverride_;
    const auto& other = ConfigManager::instance().OtherCfg();
    return other ? other->NetworkTimeout : 0;
}

// The value is a position in ChapterInfoList: with three entries, 0 to 2 can be chosen if
// unlocked. A refused value leaves the earlier selection in place without any report.
void HTTP::SetCurrentChapterSelected(int value) {
    const auto& list = userInfo.ChapterInfoList;
    if (!userInfo.Gamer || !list || value < 0 || static_cast<std::size_t>(value) >= list->size()) return;
    if ((*list)[static_cast<std::size_t>(value)].IsChapterLock()) return;
    currentChapterSelected_ = value;
}

// Checked against the chapter selected at this moment, so select the chapter first. Changing the
// chapter does not reset the mission.
void HTTP::SetCurrentMissionSelected(int value) {
    const auto& list = userInfo.ChapterInfoList;
    if (!userInfo.Gamer || !list || currentChapterSelected_ < 0 ||
        static_cast<std::size_t>(currentChapterSelected_) >= list->size())
        return;
    // The latest mission itself is allowed: if it is 4, then 4 is taken and 5 is ignored.
    if ((*list)[static_cast<std::size_t>(currentChapterSelected_)].GetLatestMission() < value) return;
    currentMissionSelected_ = value;
}

void HTTP::Stamp(HTTPRequestBase& request) const {
    request.GID = userInfo.GID;
    request.AccessToken = userInfo.AccessToken;
}

// ---- request road

bool HTTP::SendRequest(std::string_view path, const std::string& json, ReplyHandler onRequestFinish,
                       bool showLoadingPopup, std::string_view loadingLabel) {
    const std::string url = serverURL + "/" + std::string(path);
    // Encipher first: a request the cipher cannot take never goes out, in the clear or otherwise.
    auto cipherText = aes.Encrypt(json);
    // Also reached for an empty JSON text. On both early returns the reply handler is never called
    // and no wait popup has been opened, so false means there is nothing to clean up.
    if (!cipherText) {
        Log::Error("net: cannot encipher the request to /{}; not sent", path);
        ShowPopup(LocalizedText::Get("NETWORK_ERROR"), nullptr, LocalizedText::Get("NETWORK_ERROR_DESC"));
        return false;
    }
    if (!World::HasCurrent()) {
        Log::Error("net: no World to deliver the reply of /{}; not sent", path);
        return false;
    }
    // Opened only after the checks have passed; from here on the reply handler is responsible for
    // closing it.
    if (showLoadingPopup && popups()) popups()->ShowNetworkWait(LocalizedText::Get(loadingLabel), kWaitPopupLife);
    // Escaped once here and once more by the form encoding: "+" travels as %252b.
    platform::FormFields fields{{"data", platform::UrlEscape(*cipherText)}};
    Log::Debug("net: POST {}", url);
    platform::HttpClient::Post(url, fields, RequestTimeout(), std::move(onRequestFinish));
    return true;
}

// ---- reply road

bool HTTP::PostProcessResponse(const platform::HttpResult& reply) {
    using platform::HttpState;
    // Finished says only that the exchange completed. The status inside the reply is judged later
    // by the caller.
    if (reply.state == HttpState::Finished) return true;
    // Each key names two texts: NETWORK_TIMEOUT is the title and NETWORK_TIMEOUT_DESC the message,
    // so a new key needs both entries.
    const char* key = reply.state == HttpState::ConnectionError ? "NETWORK_ERROR"
                      : reply.state == HttpState::Timeout       ? "NETWORK_TIMEOUT"
                                                                : "NETWORK_FAIL_UNKNOWN";
    Log::Warn("net: request failed ({}): {}", platform::ToString(reply.state), reply.error);
    ShowPopup(LocalizedText::Get(key), nullptr, LocalizedText::Get(std::string(key) + "_DESC"));
    return false;
}

void HTTP::OnRequestFailByServerResult(HTTP_STATUS_CODE status, const std::string& errorMsg, FollowUp followUp) {
    // For the two session errors a missing follow-up becomes a return to the login scene; other
    // refusals pass it on as it is, even when empty. The returned function holds a Ref by value
    // because the popup may run it long after this call.
    auto orLogin = [&]() -> FollowUp {
        if (followUp) return followUp;
        Ref<HTTP> self(this);
        return [self] {
            if (HTTP* h = self.get()) h->LoadSceneLogin();
        };
    };
    switch (status) {
        case HTTP_STATUS_CODE::E_NEED_SYNC:
            ShowPopup(LocalizedText::Get("NeedReSyncDataTitle"), orLogin(), LocalizedText::Get("NeedReSyncDataTitleMess"));
            break;
        case HTTP_STATUS_CODE::E_INVALID_ACCESS_TOKEN:
            ShowPopup(LocalizedText::Get("INVALID_ACCESS_TOKEN_Title"), orLogin(),
                      LocalizedText::Get("INVALID_ACCESS_TOKEN_Mess"));
            break;
        default:
            Log::Warn("net: refused by the server ({}): {}", static_cast<int>(status), errorMsg);
            ShowPopup("Request By Server Result", std::move(followUp), errorMsg);
            break;
    }
}

void HTTP::OnRequestFailByCantReadResult(const std::string& reply, FollowUp followUp) {
    Log::Warn("net: unreadable reply ({} bytes)", reply.size());
    ShowPopup("Can't read server response", std::move(followUp), reply);
}

// Without a popup hook the follow-up is dropped, not run, so nothing essential may depend on it
// alone.
void HTTP::ShowPopup(const std::string& title, FollowUp followUp, const std::string& message,
                     std::string_view buttonKey) {
    if (INetPopups* p = popups()) p->ShowMessage(title, LocalizedText::Get(buttonKey), std::move(followUp), message);
}

void HTTP::NoteMissingHook(Hook which) const {
    // One bit per hook: value 2 gives the mask 4 and the name "login flow". The names below must
    // stay in the order of the Hook enum, and a new hook needs its name at the matching position.
    const unsigned bit = 1u << static_cast<unsigned>(which);
    if (missingHooksLogged_ & bit) return;
    missingHooksLogged_ |= bit;
    static constexpr const char* kNames[] = {"popups",          "scene loader",    "login flow",
                                             "account screens", "mission flow",    "mission screens",
                                             "user-data listener"};
    Log::Info("net: no {} hook is set; what it would do is skipped (logged once)",
              kNames[static_cast<unsigned>(which)]);
}

void HTTP::CloseNetworkWait() {
    if (popups()) popups()->CloseNetworkWait();
}

// ---- utilities

void HTTP::LoadSceneMain() {
    if (ISceneLoader* l = sceneLoader()) l->LoadScene(kSceneMain);
}

void HTTP::LoadScene(const std::string& sceneName) {
    if (ISceneLoader* l = sceneLoader()) l->LoadScene(sceneName);
}

void HTTP::LoadSceneLogin() {
    if (ISceneLoader* l = sceneLoader()) l->LoadScene(kSceneLogin);
}

void HTTP::GoToUpdateStore() {
    const LoginConfig* config = loginFlow() ? loginFlow()->GetLoginConfig() : nullptr;
    // A non-null config can only have come from loginFlow(), so the hook needs no second test.
    if (config) loginFlow()->OpenUrl(config->androidUrl);
}

void HTTP::CheckBSNAttacked() {
    // Assigned on every call, so the flag also clears once the word is gone from the profile. Call
    // it after the new data has been merged.
    isAttackedRecently_ = userInfo.Gamer && userInfo.Gamer->GhiChuTrongNgay.find("Revenge") != std::string::npos;
    if (isAttackedRecently_) Log::Info("REVENGE!");
}

// Looks up a gun's level and raises nothing. A type already listed at level 5 returns 5; an
// unlisted type is added locally at level 1, and the next call finds that entry. No request is
// sent.
int HTTP::UpgradeGun(int type) {
    auto& list = userInfo.BSNGunInfoList;
    if (list)
        for (const auto& gun : *list)
            if (gun.Type == type) return gun.Level;
    if (!list) list.emplace();
    BSNGunInfo gun;
    gun.GID = userInfo.GID;
    gun.Type = type;
    gun.Level = 1;
    list->push_back(gun);
    return 1;
}

// userInfo is updated before the listener hears of it, so the panel refresh reads the new values.
// If nothing was applied the listener is not called; the result is returned either way.
UserInfoUpdateResult HTTP::ApplyUserData(const std::optional<HTTPUserInfo>& data) {
    auto result = userInfo.UpdateInfo(data);
    if (!result.applied || !userDataListener()) return result;
    auto* l = userDataListener();
    if (result.levelUp) l->SetLevelUp(*result.levelUp);
    if (result.farmCycleUp) l->SetFarmCycleUp(*result.farmCycleUp);
    if (result.chapterUnlocked) l->RaiseChapterUnlocked();
    l->RefreshTopPanel();
    l->UpdateTimeTheLuc(userInfo);
    if (userInfo.Gamer) l->ReportBattlePoints(userInfo.Gamer->BattlePoint);
    return result;
}

// ---- login and account

void HTTP::Login(HTTPLoginRequest request) {
    const std::string json = platform::ToJsonText(request);
    Ref<HTTP> self(this);
    auto handler = [self](const platform::HttpResult& reply) {
        HTTP* h = self.get();
        if (!h) return;
        // The wait popup is closed right after this check and before any return below, so a failed
        // reply does not leave it open.
        const bool arrived = h->PostProcessResponse(reply);
        h->CloseNetworkWait();
        auto failed = [h] {
            if (h->loginFlow()) h->loginFlow()->OnLoginFailed();
        };
        if (!arrived) return failed();
        auto response = h->ReadReply<HTTPLoginResponse>(reply, nullptr);
        if (!response) return failed();
        if (response->Status != HTTP_STATUS_CODE::OK) {
            h->OnRequestFailByServerResult(response->Status, response->ErrorMsg, nullptr);
            return failed();
        }
        // Tested before the session is stored, so an outdated client leaves userInfo untouched; a
        // version equal to the minimum passes. The login config is set before the popup because
        // its button reads the store address from there. Neither OnLoginFailed nor OnLoginAccepted
        // is called on this path.
        if (kGamerVersion < response->MIN_GAME_VERSION) {
            if (h->loginFlow() && response->LoginConfig) h->loginFlow()->SetLoginConfig(*response->LoginConfig);
            h->ShowPopup(
                LocalizedText::Get("UpdateGameTitle"),
                [self] {
                    if (HTTP* x = self.get()) x->GoToUpdateStore();
                },
                LocalizedText::Get("UpdateGameDesc"), "BtnOk");
            return;
        }
        // The access token stays out of the log.
        Log::Info("net: login accepted, GID {}", response->GID);
        // GID and token go in before the calls below, so a request stamped from one of them
        // carries the new session.
        h->userInfo.GID = response->GID;
        h->userInfo.AccessToken = response->AccessToken;
        h->ApplyUserData(response->UpdateUserInfo);
        if (h->loginFlow()) {
            const auto& other = ConfigManager::instance().OtherCfg();
            // The reply's config is used unless the table's is newer: version 3 against 4 takes
            // the table's, 4 against 4 the reply's. Without a table the reply's is used, and with
            // neither none is set.
            if (response->LoginConfig && !(other && response->LoginConfig->cfgVer < other->LoginCfg.cfgVer))
                h->loginFlow()->SetLoginConfig(*response->LoginConfig);
            else if (other)
                h->loginFlow()->SetLoginConfig(other->LoginCfg);
            h->loginFlow()->OnLoginAccepted(h->userInfo);
        }
    };
    SendRequest(OperationTraits<Operation::Login>::path, json, std::move(handler), true, "GameServerLoginLabel");
}

void HTTP::RequestChangeDisplayName(HTTPChangeDisplayNameRequest request) {
    OperationOptions o;
    o.stamp = false;  // the caller fills them
    Send<Operation::ChangeDisplayName>(std::move(request), [this](auto& r) { ApplyUserData(r.UpdateUserInfo); },
                                       std::move(o));
}

// Shared by both account kinds. On a conflict nothing is merged: the player is shown the device
// and server profiles, and the choice goes out as a second request built from the one the server
// returned.
void HTTP::CheckAndLink(Operation op, HTTPCheckAndLinkRequest request) {
    const bool facebook = op == Operation::CheckAndLinkFacebookID;
    auto onAccepted = [this, facebook](HTTPCheckAndLinkResponse& r) {
        if (r.IsConflict) {
            if (!accountScreens()) return;
            // Copied, because the popup's callback runs after this reply has been handled.
            HTTPCheckAndLinkRequest cache = r.cacheRequest.value_or(HTTPCheckAndLinkRequest{});
            Ref<HTTP> self(this);
            const GamerInfo device = userInfo.Gamer.value_or(GamerInfo{});
            const GamerInfo server = r.serverGamerInfo.value_or(GamerInfo{});
            accountScreens()->OpenConflictPopup(device, server, cache, [self, cache, facebook](bool isChoiceServer) {
                HTTP* h = self.get();
                if (!h) return;
                HTTPResolveLinkConflictRequest resolve = HTTPResolveLinkConflictRequest::For(cache, isChoiceServer);
                if (facebook) h->ResolveLinkFacebookConflict(std::move(resolve));
                else h->ResolveLinkGoogleAppleConflict(std::move(resolve));
            });
            return;
        }
        ApplyUserData(r.UpdateUserInfo);
        if (accountScreens()) {
            accountScreens()->CloseSettingsPopup();
            if (facebook) accountScreens()->LoadSocialAvatar();
        }
    };
    // The operation is a template argument of Send, so the run-time value has to be turned into
    // one by a branch.
    if (facebook) Send<Operation::CheckAndLinkFacebookID>(std::move(request), std::move(onAccepted));
    else Send<Operation::CheckAndLinkGoogleAppleID>(std::move(request), std::move(onAccepted));
}

void HTTP::CheckAndLinkGoogleAppleID(HTTPCheckAndLinkRequest request) {
    CheckAndLink(Operation::CheckAndLinkGoogleAppleID, std::move(request));
}
void HTTP::CheckAndLinkFacebookID(HTTPCheckAndLinkRequest request) {
    CheckAndLink(Operation::CheckAndLinkFacebookID, std::move(request));
}

// The reply's user data is not merged into userInfo here; the road leads back to the login scene.
void HTTP::ResolveConflict(Operation op, HTTPResolveLinkConflictRequest request) {
    const bool facebook = op == Operation::ResolveConflictLinkFacebookID;
    auto onAccepted = [this, facebook](HTTPResolveLinkConlictResponse& r) {
        if (accountScreens()) {
            accountScreens()->CloseSettingsPopup();
            accountScreens()->CloseConflictPopup();
        }
        if (facebook) {
            // Stored before the scene change below, so the login scene can already read both
            // values.
            PlayerPrefs::SetInt("isLogFB", 1);
            // Guarded: a reply without user data stores an empty id.
            const bool hasGamer = r.UpdateUserInfo && r.UpdateUserInfo->Gamer;
            PlayerPrefs::SetString("FBID", hasGamer ? r.UpdateUserInfo->Gamer->FacebookID : std::string{});
        }
        LoadSceneLogin();
    };
    if (facebook) Send<Operation::ResolveConflictLinkFacebookID>(std::move(request), std::move(onAccepted));
    else Send<Operation::ResolveConflictLinkGoogleAppleID>(std::move(request), std::move(onAccepted));
}

void HTTP::ResolveLinkGoogleAppleConflict(HTTPResolveLinkConflictRequest request) {
    ResolveConflict(Operation::ResolveConflictLinkGoogleAppleID, std::move(request));
}
void HTTP::ResolveLinkFacebookConflict(HTTPResolveLinkConflictRequest request) {
    ResolveConflict(Operation::ResolveConflictLinkFacebookID, std::move(request));
}

void HTTP::RequestUpdateUserInfo() {
    OperationOptions o;
    // Runs without the wait popup, so the player is not interrupted by it.
    o.showWait = false;
    Send<Operation::UpdateUserInfo>(HTTPUpdateUserInfoRequest{}, [this](auto& r) {
            ApplyUserData(r.UpdateUserInfo);
            CheckBSNAttacked();
        }, std::move(o));
}

}  // namespace game
