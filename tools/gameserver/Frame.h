#pragma once
// The wire frame of the game protocol, server side. A request is a form POST whose one field
// "data" holds the Base64 of the AES-128-CBC cipher text of the request record's JSON, URL-escaped
// twice (once by the client's URL escape, once by the form encoding), so the server decodes the
// field twice before the Base64. A reply body is the Base64 cipher text of the response JSON.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Cipher.h"

namespace gameserver {

// The request record's JSON text; none (and why, without any of the body) when the body has no
// "data" field, or the field is not Base64 cipher text of this key.
std::optional<std::string> DecodeRequestBody(std::string_view body, const platform::AesCipher& cipher,
                                             std::string* error);

// The reply body for a response JSON text (the text itself if enciphering fails, which a valid
// cipher never does).
std::string EncodeReply(std::string_view json, const platform::AesCipher& cipher);

}  // namespace gameserver
