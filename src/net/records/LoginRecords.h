#pragma once
// Login and account records: the login, the display-name change, linking the account to the
// game service or the social login (and resolving a link conflict), and the user-data refresh.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/GameEnums.h"
#include "foundation/GamerInfo.h"
#include "foundation/OtherConfig.h"
#include "net/records/HTTPBase.h"
#include "net/records/HTTPUserInfo.h"
#include "platform/JsonRecord.h"

namespace game {

// How the user signs in.
enum class LoginType : int {
    NONE = 0,
    DEVICE_ID = 1,
    GOOGLE = 2,
    APPLE = 3,
};

// ---- requests

// Nothing stamps "GID" and "AccessToken" here: they travel as 0 and null.
struct HTTPLoginRequest : HTTPRequestBase {
    ::game::LoginType LoginType = ::game::LoginType::NONE;
    std::string DeviceID;
    std::string GoogleID;
    std::string AppleID;
    std::string FacebookID;
    std::string SuggestDisplayName;  // a display name for a new profile

    TAVIK_RECORD_DERIVED(HTTPLoginRequest, HTTPRequestBase, LoginType, DeviceID, GoogleID, AppleID,
                         FacebookID, SuggestDisplayName)
};

struct HTTPChangeDisplayNameRequest : HTTPRequestBase {
    std::string DisplayName;

    TAVIK_RECORD_DERIVED(HTTPChangeDisplayNameRequest, HTTPRequestBase, DisplayName)
    void JsonAfterWrite(platform::Json& j) const { NullWhenEmpty(j, "DisplayName", DisplayName); }
};

// The account to link to the current user.
struct HTTPCheckAndLinkRequest : HTTPRequestBase {
    ::game::LoginType LoginType = ::game::LoginType::NONE;
    std::string DeviceID;
    std::string GoogleID;
    std::string AppleID;
    std::string FacebookID;

    TAVIK_RECORD_DERIVED(HTTPCheckAndLinkRequest, HTTPRequestBase, LoginType, DeviceID, GoogleID, AppleID,
                         FacebookID)
};

// The account in conflict and the profile to keep.
struct HTTPResolveLinkConflictRequest : HTTPRequestBase {
    ::game::LoginType LoginType = ::game::LoginType::NONE;
    std::string DeviceID;
    std::string GoogleID;
    std::string AppleID;
    std::string FacebookID;
    bool IsChoiceServer = true;  // true: the server's profile of that account; false: this device's

    TAVIK_RECORD_DERIVED(HTTPResolveLinkConflictRequest, HTTPRequestBase, LoginType, DeviceID, GoogleID,
                         AppleID, FacebookID, IsChoiceServer)

    // The answer to the link request that met the conflict: its identifiers and the choice.
    static HTTPResolveLinkConflictRequest For(const HTTPCheckAndLinkRequest& link, bool isChoiceServer) {
        HTTPResolveLinkConflictRequest answer;
        answer.LoginType = link.LoginType;
        answer.DeviceID = link.DeviceID;
        answer.GoogleID = link.GoogleID;
        answer.AppleID = link.AppleID;
        answer.FacebookID = link.FacebookID;
        answer.IsChoiceServer = isChoiceServer;
        return answer;
    }
};

struct HTTPUpdateUserInfoRequest : HTTPRequestBase {
    TAVIK_RECORD_EMPTY_DERIVED(HTTPUpdateUserInfoRequest, HTTPRequestBase)
};

// Part of the record set; the client sends none.
struct HTTPCheckGamerInfoRequest : HTTPRequestBase {
    ::game::LoginType LoginType = ::game::LoginType::NONE;
    std::string DeviceID;
    std::string GoogleID;
    std::string AppleID;

    TAVIK_RECORD_DERIVED(HTTPCheckGamerInfoRequest, HTTPRequestBase, LoginType, DeviceID, GoogleID, AppleID)
};

// Part of the record set; the client sends none.
struct HTTPUpdateInfoRequest : HTTPRequestBase {
    std::vector<std::string> ListProps;  // names of profile members

    TAVIK_RECORD_DERIVED(HTTPUpdateInfoRequest, HTTPRequestBase, ListProps)
};

// ---- responses

struct HTTPLoginResponse : HTTPResponseBase {
    std::string AccessToken;  // never logged
    int GID = 0;
    std::optional<::game::LoginConfig> LoginConfig;  // store pages, configuration bundle, checksums, version
    int MIN_GAME_VERSION = 0;                        // the lowest client version the server accepts
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPLoginResponse, HTTPResponseBase, AccessToken, GID, LoginConfig, MIN_GAME_VERSION,
                         UpdateUserInfo)
    void JsonAfterWrite(platform::Json& j) const { NullWhenEmpty(j, "AccessToken", AccessToken); }
};

struct HTTPChangeDisplayNameResponse : HTTPResponseBase {
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPChangeDisplayNameResponse, HTTPResponseBase, UpdateUserInfo)
};

struct HTTPCheckAndLinkResponse : HTTPResponseBase {
    bool IsConflict = false;                              // the account belongs to another profile
    std::optional<GamerInfo> serverGamerInfo;             // that other profile
    std::optional<HTTPCheckAndLinkRequest> cacheRequest;  // the link request, sent back
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPCheckAndLinkResponse, HTTPResponseBase, IsConflict, serverGamerInfo,
                         cacheRequest, UpdateUserInfo)
};

// (The name is spelled so.)
struct HTTPResolveLinkConlictResponse : HTTPResponseBase {
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPResolveLinkConlictResponse, HTTPResponseBase, UpdateUserInfo)
};

struct HTTPUpdateUserInfoResponse : HTTPResponseBase {
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPUpdateUserInfoResponse, HTTPResponseBase, UpdateUserInfo)
};

struct HTTPCheckGamerInfoResponse : HTTPResponseBase {
    std::optional<::game::GamerInfo> GamerInfo;

    TAVIK_RECORD_DERIVED(HTTPCheckGamerInfoResponse, HTTPResponseBase, GamerInfo)
};

struct HTTPUpdateInfoResponse : HTTPResponseBase {
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPUpdateInfoResponse, HTTPResponseBase, UpdateUserInfo)
};

template <>
struct EnumNames<LoginType> {
    static constexpr std::string_view list[] = {"NONE", "DEVICE_ID", "GOOGLE", "APPLE"};
    static constexpr std::size_t count = 4;
};

}  // namespace game
