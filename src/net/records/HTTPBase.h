#pragma once
// The two bases of every record of the game-server protocol and its status codes.
//
// Every request record derives from HTTPRequestBase ("GID", "AccessToken"), every response record
// from HTTPResponseBase ("Status", "ErrorMsg"). Records travel as JSON through the project's one
// mapper (platform/JsonRecord.h): every member is written; on reading, a missing member keeps its
// default and a member the record does not have makes the whole text unreadable. Nested records
// are std::optional (null on the wire when unset); lists and texts are plain members (null reads
// as empty), except where the user data tells "absent" from "empty". A text that has no default of
// its own in the protocol (the login request's "AccessToken", a reply's "ErrorMsg", ...) travels
// as null while it is empty, as the protocol's own serialiser writes an unset text; the record
// names such members in its JsonAfterWrite with NullWhenEmpty. Texts whose default is the empty
// text (the login request's "DeviceID", ...) travel as "".
#include <string>

#include "platform/JsonRecord.h"

namespace game {

// Writes `member` as null when `value` is empty (see above).
inline void NullWhenEmpty(platform::Json& j, const char* member, const std::string& value) {
    if (value.empty()) j[member] = nullptr;
}

// The result of an operation ("Status").
enum class HTTP_STATUS_CODE : int {
    OK = 1,
    E_UNKNOWN = 2,
    E_SERVER_EXCEPTION = 3,
    E_INVALID_ACCESS_TOKEN = 4,
    E_PROCESSED_GAME_TOKEN = 5,  // the end of this mission was already processed
    E_NEED_SYNC = 6,
};

struct HTTPRequestBase {
    int GID = 0;              // the user's game id
    std::string AccessToken;  // the access token of the current login

    TAVIK_RECORD(HTTPRequestBase, GID, AccessToken)
    void JsonAfterWrite(platform::Json& j) const { NullWhenEmpty(j, "AccessToken", AccessToken); }
};

struct HTTPResponseBase {
    HTTP_STATUS_CODE Status{};  // 0 until the server sets it
    std::string ErrorMsg;       // the server's message for a failure

    TAVIK_RECORD(HTTPResponseBase, Status, ErrorMsg)
    void JsonAfterWrite(platform::Json& j) const { NullWhenEmpty(j, "ErrorMsg", ErrorMsg); }
};

}  // namespace game
