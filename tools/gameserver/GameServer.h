#pragma once
// The game server, bound to 127.0.0.1 (the HTTP listener is HttpFront):
//   POST <service path>/<operation>   one protocol operation (the 36 paths of net/records/Operations.h)
//   GET  /bundles/config-<version>.tvkb   the configuration bundle the login reply announces
// Each operation's body is decoded (frame, then record) and its reply enciphered on the serving
// thread; its token check and its rules run under the store's lock inside one transaction. A reply
// that carries a stored run is read and written once the lock is released, on the listener's
// threads for large work (HttpReply::finish), so that its size holds up no other player; the fetch
// of a revenge replay is a heavy request of the listener. A body past the listener's limit gets
// HTTP 413 with a status-3 reply, a request refused as busy 503.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "HttpFront.h"
#include "Rules.h"
#include "ServerSettings.h"
#include "ServerTables.h"
#include "Store.h"

namespace gameserver {

class GameServer {
public:
    // None (and why) when the settings, the tables or the database are unusable.
    static std::unique_ptr<GameServer> Create(const ProtocolSettings& settings, ServerOptions options,
                                              std::string* error);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds 127.0.0.1 on `port` (0: an ephemeral one) and serves on a thread of its own. The bound
    // port, or -1 when it cannot bind.
    int Start(int port);
    // Stops serving and waits for the serving thread (also done by the destructor).
    void Stop();

    int port() const { return port_; }
    const std::string& servicePath() const { return servicePath_; }
    // "http://127.0.0.1:<port><service path>".
    std::string ServiceUrl() const;

    // One operation without HTTP: the reply body for a request body; `httpStatus` gets 200, or 404
    // for an unknown operation.
    std::string Handle(std::string_view operation, std::string_view body, int* httpStatus = nullptr);
    // Whether the operation is the free fetch of a stored run (a heavy request of the listener: held
    // to its number at once). A match's start carries one too, but costs energy.
    static bool ServesReplay(std::string_view operation);
    // One HTTP request as the listener hands it over.
    HttpReply Serve(const HttpRequestView& request);
    // Connections open right now (0 when not serving).
    std::size_t connections() const { return http_ ? http_->connections() : 0; }
    // Body bytes of requests being read right now.
    std::size_t bufferedBodyBytes() const { return http_ ? http_->bufferedBytes() : 0; }
    // Heavy requests between their arrival and their reply's end right now.
    std::size_t heavyRequests() const { return http_ ? http_->heavyRequests() : 0; }

    Rules& rules() { return *rules_; }
    Store& store() { return *store_; }
    const ServerTables& tables() const { return *tables_; }

private:
    GameServer() = default;
    // An operation's reply body, or the work that writes it (a reply that carries a stored run).
    struct Prepared {
        std::string body;
        std::function<std::string()> write;
    };
    template <game::Operation Op, class Req, class Resp>
    void Register(Status (Rules::*fn)(Session&, const Req&, Resp&));
    template <game::Operation Op, class Req, class Resp>
    Prepared Run(Status (Rules::*fn)(Session&, const Req&, Resp&), std::string_view body);
    // The reply body, for an operation's prepared reply (its write done here).
    std::string Encode(Prepared prepared) const;
    // A reply record's body: its JSON, written straight, enciphered.
    template <class Resp>
    std::string ReplyBody(const Resp& rp) const;
    static constexpr std::size_t kKeptReplyBuffer = 256 * 1024;

    std::string servicePath_;
    std::optional<platform::AesCipher> cipher_;
    std::shared_ptr<const ServerTables> tables_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Rules> rules_;
    std::unordered_map<std::string, std::function<Prepared(std::string_view)>> handlers_;
    std::string bundle_;  // the configuration bundle's bytes
    std::unique_ptr<HttpFront> http_;
    int port_ = -1;
};

}  // namespace gameserver
