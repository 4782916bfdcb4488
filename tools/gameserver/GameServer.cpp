/*
 * Turns an HTTP request for a protocol operation into a call of one rule method and an enciphered
 * reply. Create builds the parts in order of dependence and fills a table from operation path to
 * handler; Start binds the listener, whose threads then enter through Serve, while Handle enters
 * the same table without HTTP. A handler runs the templated Run, which decodes the body, applies
 * the rules in one transaction under the store's lock and returns either a finished body or a
 * closure that writes it later. The table is filled before serving begins and only read
 * afterwards, so lookups take no lock.
 */
#include "GameServer.h"

#include <exception>
#include <typeinfo>

#include "Frame.h"
#include "LogText.h"
#include "engine/Log.h"

namespace gameserver {

using namespace game;

std::unique_ptr<GameServer> GameServer::Create(const ProtocolSettings& settings, ServerOptions options,
                                               std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<GameServer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const auto path = settings.ServicePath();
    if (!path) return fail("ServerURL has no path ending in " + std::string(kDefaultServicePath));
    auto cipher = settings.Cipher();
    if (!cipher.IsValid()) return fail("ProtocolKey is not Base64 of 16 bytes");

    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<GameServer> server(new GameServer());
    server->servicePath_ = *path;
    server->cipher_ = cipher;
    std::string why;
    server->tables_ = ServerTables::Load(options.assetRoot, &why);
    if (!server->tables_) return fail(why);
    server->store_ = Store::Open(options.dbPath, &why, options.storeLog);
    if (!server->store_) return fail(why);
    // The options are moved here, last, because the asset root, database path and store log are
    // read from them above.
    server->rules_ = std::make_unique<Rules>(*server->store_, server->tables_, std::move(options));

// Name serves as both the Operation enumerator and the Rules method; the request and reply types
// are deduced from the method's signature, so Req and Resp go unused here.
#define TAVIK_GAMESERVER_ROUTE(Name, Req, Resp) server->Register<Operation::Name>(&Rules::Name);
    TAVIK_NET_OPERATIONS_LOGIN(TAVIK_GAMESERVER_ROUTE)
    TAVIK_NET_OPERATIONS_MISSION(TAVIK_GAMESERVER_ROUTE)
#if TAVIK_NET_HAS_BOSS_RECORDS
    TAVIK_NET_BOSS_OPERATIONS(TAVIK_GAMESERVER_ROUTE)
#endif
    TAVIK_NET_OPERATIONS_ECONOMY(TAVIK_GAMESERVER_ROUTE)
    TAVIK_NET_OPERATIONS_BASE_ATTACK(TAVIK_GAMESERVER_ROUTE)
#undef TAVIK_GAMESERVER_ROUTE
    return server;
}

// The listener must end before any member goes: its threads run handlers that use the rules, the
// store and the tables.
GameServer::~GameServer() {
    Stop();
}

template <Operation Op, class Req, class Resp>
void GameServer::Register(Status (Rules::*fn)(Session&, const Req&, Resp&)) {
    // The handler keeps a bare this, which holds because the server cannot be copied or moved and
    // owns the table itself.
    handlers_[std::string(OperationPath(Op))] = [this, fn](std::string_view body) {
        return Run<Op>(fn, body);
    };
}

namespace {

// One request's transaction: rolled back unless committed, also when a rule throws, and the
// profiles written in it are handed on only once it committed.
class Transaction {
public:
    Transaction(Store& store, Rules& rules) : store_(store), rules_(rules) {}
    ~Transaction() {
        if (open_) store_.Rollback();
        // Taking the profiles and notes here throws them away; left in the shared rules, they
        // would be picked up by the next request.
        if (!committed_) {
            rules_.TakeWrittenProfiles();
            rules_.TakeCommitNotes();
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Assigns and returns the result: when Begin fails, open_ stays false and the destructor has
    // nothing to roll back.
    bool Begin() { return open_ = store_.Begin(); }
    bool Commit(std::vector<Rules::WrittenProfile>* written) {
        // A failed commit leaves open_ set, so the destructor still rolls back.
        if (!open_ || !store_.Commit()) return false;
        open_ = false;
        committed_ = true;
        *written = rules_.TakeWrittenProfiles();
        return true;
    }

private:
    Store& store_;
    Rules& rules_;
    bool open_ = false;
    bool committed_ = false;
};

}  // namespace

template <Operation Op, class Req, class Resp>
GameServer::Prepared GameServer::Run(Status (Rules::*fn)(Session&, const Req&, Resp&), std::string_view body) {
    Resp rp;
    // Declared outside the try so that the catch can log it; 0 there means the request was not yet
    // decoded.
    int gid = 0;
    std::optional<std::string> servedRun;
    try {
        std::string error;
        auto json = DecodeRequestBody(body, *cipher_, &error);
        std::optional<Req> rq;
        if (json) {
            rq = platform::FromJsonText<Req>(*json, &error);
            if (!rq) error = "The request is not a " + std::string(OperationPath(Op)) + " request: " + error;
        }
        // An unreadable body is answered before the lock is taken, so it never holds up other
        // players.
        if (!rq) {
            rp.Status = Status::E_SERVER_EXCEPTION;
            rp.ErrorMsg = error;
            engine::Log::Info("gameserver: {} unreadable: {}", OperationPath(Op), LogText(error));
            return {ReplyBody(rp), {}};
        }
        gid = rq->GID;

        std::vector<Rules::WrittenProfile> written;
        std::vector<std::string> notes;
        Status status = Status::OK;
        {
            // The lock is declared before the transaction and so destroyed after it: a rollback,
            // also one caused by an exception, still happens under the lock.
            auto lock = store_->Lock();
            Transaction transaction(*store_, *rules_);
            if (!transaction.Begin()) {
                rp.Status = Status::E_SERVER_EXCEPTION;
                rp.ErrorMsg = "The store is unavailable";
                return {ReplyBody(rp), {}};
            }
            Session session;
            // Login is the one operation served without a token check; being compiled out, the
            // check asks no AccessToken field of its request.
            if constexpr (Op != Operation::Login)
                status = rules_->Authenticate(rq->GID, rq->AccessToken, session, rp.ErrorMsg);
            if (status == Status::OK) status = ((*rules_).*fn)(session, *rq, rp);
            // Any status but OK skips Save and Commit, so whatever the rule had written is rolled
            // back at the end of the block.
            if (status == Status::OK &&
                !(rules_->Save(session, Rules::SaveMode::Last) && transaction.Commit(&written))) {
                // The rule has already filled the reply as a success; it is emptied so that the
                // client is not told of changes that were not kept.
                rp = Resp{};
                rp.ErrorMsg = "The store failed";
                status = Status::E_SERVER_EXCEPTION;
            }
            // What the rules noted of the request is told only when the store kept it.
            std::vector<std::string> taken = rules_->TakeCommitNotes();
            if (status == Status::OK) notes = std::move(taken);
            // The session's gid wins when set; otherwise the one the request named stays, for the
            // log.
            gid = session.user.gid ? session.user.gid : gid;
            if (status == Status::OK) servedRun = std::move(session.servedRun);
        }
        rp.Status = status;
        // Runs after the lock is released; the list is empty unless the commit went through.
        rules_->RememberProfiles(std::move(written));
        for (const auto& line : notes) engine::Log::Info("{}", line);
        if (engine::Log::GetLevel() <= engine::LogLevel::Debug)
            engine::Log::Debug("gameserver: {} gid {} status {}", OperationPath(Op), gid,
                               static_cast<int>(status));
    } catch (const std::exception& e) {
        // By now unwinding has rolled back an open transaction and released the lock. The
        // half-filled reply is dropped, and the client gets a fixed text while the exception's own
        // text goes to the log.
        rp = Resp{};
        rp.Status = Status::E_SERVER_EXCEPTION;
        rp.ErrorMsg = "Server exception";
        // An exception can still come after the run was taken from the session; without the reset
        // the error reply would go down the replay path below.
        servedRun.reset();
        engine::Log::Error("gameserver: {} gid {} failed: {}", OperationPath(Op), gid, LogText(e.what()));
    }
    // Only reply types with a Replay member compile this branch; the others always return a
    // finished body.
    if constexpr (requires { rp.Replay; }) {
        if (servedRun) {
            // The run's text is read and the reply written without the store's lock.
            return {{}, [this, rp = std::move(rp), text = std::move(*servedRun)]() mutable {
                        rp.Replay = platform::FromJsonText<MissionReplayBinaryString>(text);
                        if (!rp.Replay) {
                            rp.Status = Status::E_UNKNOWN;
                            rp.ErrorMsg = "The recorded run does not read";
                            engine::Log::Error("gameserver: {}: a stored run does not read", OperationPath(Op));
                        }
                        return ReplyBody(rp);
                    }};
        }
    }
    return {ReplyBody(rp), {}};
}

namespace {

// The user data of a reply comes from the text the rules keep for the player.
bool WriteKeptUserInfo(void* rules, platform::JsonWriter& w, const void* record, const std::type_info& type) {
    // The type test is what makes the cast below valid; false leaves the record to the writer.
    if (type != typeid(HTTPUserInfo)) return false;
    static_cast<Rules*>(rules)->WriteUserInfo(w, *static_cast<const HTTPUserInfo*>(record));
    return true;
}

}  // namespace

template <class Resp>
std::string GameServer::ReplyBody(const Resp& rp) const {
    // The reply's JSON is written into a buffer each serving thread keeps (a large one, such as a
    // replay's, is let go afterwards).
    thread_local std::string json;
    // Clearing keeps the capacity for the next reply. As a static of a template, the buffer exists
    // once per reply type and thread.
    json.clear();
    platform::JsonWriter w(json);
    w.SetRecordHook(&WriteKeptUserInfo, rules_.get());
    platform::WriteJsonText(w, rp);
    std::string body = EncodeReply(json, *cipher_);
    // Clearing would not free memory, so the buffer is swapped with an empty string: one of
    // 300,000 bytes is let go, one of exactly 262,144 is kept.
    if (json.capacity() > kKeptReplyBuffer) std::string().swap(json);
    return body;
}

std::string GameServer::Encode(Prepared prepared) const {
    return prepared.write ? prepared.write() : std::move(prepared.body);
}

bool GameServer::ServesReplay(std::string_view operation) {
    return operation == OperationPath(Operation::RequestGetCuuThuReplay);
}

std::string GameServer::Handle(std::string_view operation, std::string_view body, int* httpStatus) {
    const auto it = handlers_.find(std::string(operation));
    if (it == handlers_.end()) {
        if (httpStatus) *httpStatus = 404;
        // The bare base record gives the client an enciphered reply it can read like any other,
        // even with a 404.
        HTTPResponseBase rp;
        rp.Status = Status::E_SERVER_EXCEPTION;
        rp.ErrorMsg = "Unknown operation";
        return ReplyBody(rp);
    }
    if (httpStatus) *httpStatus = 200;
    return Encode(it->second(body));
}

std::string GameServer::ServiceUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + servicePath_;
}

HttpReply GameServer::Serve(const HttpRequestView& request) {
    std::string_view path = request.target;
    if (const auto q = path.find('?'); q != std::string_view::npos) path = path.substr(0, q);
    // The closing slash keeps a longer neighbour out: with a service path of /svc, /svc/Login
    // matches but /svcx/Login does not.
    const std::string prefix = servicePath_ + "/";
    if (request.method == "POST" && path.substr(0, prefix.size()) == prefix) {
        const std::string_view operation = path.substr(prefix.size());
        if (request.refusal != HttpRefusal::None) {
            HTTPResponseBase rp;
            rp.Status = Status::E_SERVER_EXCEPTION;
            const bool tooLarge = request.refusal == HttpRefusal::BodyTooLarge;
            rp.ErrorMsg = tooLarge ? "The request is larger than the server takes (" +
                                         std::to_string(rules_->options().http.maxBodyBytes) + " bytes)"
                                   : std::string("The server is busy; try again shortly");
            engine::Log::Info("gameserver: {} refused: {}", LogText(operation, 64), rp.ErrorMsg);
            return {tooLarge ? 413 : 503, "text/plain; charset=utf-8", ReplyBody(rp)};
        }
        HttpReply reply;
        const auto it = handlers_.find(std::string(operation));
        if (it == handlers_.end()) {
            reply.body = Handle(operation, request.body, &reply.status);
            return reply;
        }
        // When this returns, the rules have run and the lock is free; only the writing of a stored
        // run may remain.
        Prepared prepared = it->second(request.body);
        if (!prepared.write) {
            reply.body = std::move(prepared.body);
            return reply;
        }
        // Written on the listener's threads for heavy work.
        reply.finish = [this, prepared = std::move(prepared)]() mutable {
            HttpReply done;
            done.body = Encode(std::move(prepared));
            return done;
        };
        return reply;
    }
    if (request.method == "GET" && path == tables_->bundlePath() && request.refusal == HttpRefusal::None)
        return {200, "application/octet-stream", bundle_};
    return {404, "text/plain", "not found"};
}

int GameServer::Start(int port) {
    if (http_) return port_;
    const auto& bytes = tables_->bundle();
    // Copied before the listener runs, so serving threads only ever read it.
    bundle_.assign(bytes.begin(), bytes.end());
    const std::string prefix = servicePath_ + "/";
    http_ = std::make_unique<HttpFront>(
        rules_->options().http, [this](const HttpRequestView& request) { return Serve(request); },
        [prefix](const HttpRequestView& request) {
            // Must cut the path the same way as Serve, or a replay fetch would escape the limit on
            // heavy requests.
            std::string_view path = request.target;
            if (const auto q = path.find('?'); q != std::string_view::npos) path = path.substr(0, q);
            return path.substr(0, prefix.size()) == prefix && ServesReplay(path.substr(prefix.size()));
        });
    std::string why;
    // Bind comes before Run because the login reply needs the real port: with port 0 the system
    // picks one, say 50123, and the bundle URL must carry it. No login is answered until Run,
    // after the configuration is set.
    port_ = http_->Bind("127.0.0.1", port, &why);
    if (port_ <= 0) {
        engine::Log::Error("gameserver: cannot listen on 127.0.0.1:{}: {}", port, why);
        port_ = -1;
        // Dropping the listener lets Start be called again after a failure.
        http_.reset();
        return -1;
    }

    // The login reply announces the bundle on this server.
    LoginConfig login = rules_->loginConfig();
    const std::string bundleUrl = "http://127.0.0.1:" + std::to_string(port_) + tables_->bundlePath();
    login.cfgAndroidUrl = bundleUrl;
    login.cfgIOSUrl = bundleUrl;
    // An override in the options changes only the announced CRC; the bundle served stays that of
    // the tables.
    login.cfgAndroidCRC = rules_->options().announcedBundleCrc.value_or(tables_->bundleCrc());
    login.cfgIOSCRC = login.cfgAndroidCRC;
    login.cfgVer = rules_->options().announcedBundleVersion.value_or(tables_->bundleVersion());
    rules_->SetLoginConfig(login);
    http_->Run();
    return port_;
}

void GameServer::Stop() {
    // Destroying the listener joins its threads, so this must not be called from one of them.
    // Without a listener it does nothing, and a later Start binds anew.
    http_.reset();
}

}  // namespace gameserver
