/*
 * Turns form bodies into request JSON and response JSON into reply bodies; neither direction keeps
 * state, and the caller brings the cipher.
 */
#include "Frame.h"

#include "platform/UrlEscape.h"

namespace gameserver {

std::optional<std::string> DecodeRequestBody(std::string_view body, const platform::AesCipher& cipher,
                                             std::string* error) {
    const platform::FormFields fields = platform::FormDecode(body);  // the form's own escaping
    const std::string* data = nullptr;
    for (const auto& [key, value] : fields)
        if (key == "data") {
            data = &value;
            // The first "data" field wins; a repeated one is ignored.
            break;
        }
    if (!data) {
        if (error) *error = "the request has no form field \"data\"";
        return std::nullopt;
    }
    // A Base64 '+' leaves the client as %2B and the form encoding as %252B; FormDecode gives back
    // %2B and this step the '+', which the Base64 reader needs.
    const std::string base64 = platform::UrlUnescape(*data);  // the client's URL escape
    if (base64.empty()) {
        if (error) *error = "the form field \"data\" is empty";
        return std::nullopt;
    }
    auto json = platform::DecryptFromBase64(base64, cipher);
    if (!json) {
        if (error) *error = "the form field \"data\" is not cipher text of the protocol key";
        return std::nullopt;
    }
    return json;
}

std::string EncodeReply(std::string_view json, const platform::AesCipher& cipher) {
    auto text = platform::EncryptToBase64(json, cipher);
    return text ? *text : std::string(json);
}

}  // namespace gameserver
