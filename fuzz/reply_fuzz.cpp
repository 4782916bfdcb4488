// The server client's reply road on any body: the first byte picks the operation, the rest is the
// reply body (Base64 cipher text under the development key, or plain JSON). Deciphering and
// mapping onto that operation's response record must end without a fault, and a record that
// reads must survive a round trip through its JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "net/Aes.h"
#include "net/records/Operations.h"
#include "platform/JsonRecord.h"

namespace {

const game::Aes& Cipher() {
    static const game::Aes aes = game::Aes::FromProtocolKey("1RPjHlZzD2Z+QwGoUaXpfA==");
    return aes;
}

template <class Response>
void Check(std::string_view body) {
    auto record = game::DecodeReply<Response>(Cipher(), body);
    if (!record) return;
    const std::string json = platform::ToJsonText(*record);
    if (!platform::FromJsonText<Response>(json)) std::abort();
    // The cipher road both ways: what the server would send reads back to the same text.
    const auto sent = Cipher().Encrypt(json);
    if (!sent || Cipher().Decrypt(*sent) != json) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::size_t pick = data[0] % game::kOperationCount;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    game::ForEachOperation([&](auto op) {
        if (static_cast<std::size_t>(decltype(op)::value) == pick)
            Check<typename game::OperationTraits<decltype(op)::value>::Response>(body);
    });
    return 0;
}
