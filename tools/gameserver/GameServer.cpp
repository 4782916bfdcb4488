#include "GameServer.h"

#include <httplib.h>

#include <chrono>
#include <exception>

#include "Frame.h"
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

    std::unique_ptr<GameServer> server(new GameServer());
    server->servicePath_ = *path;
    server->cipher_ = cipher;
    std::string why;
    server->tables_ = ServerTables::Load(options.assetRoot, &why);
    if (!server->tables_) return fail(why);
    server->store_ = Store::Open(options.dbPath, &why);
    if (!server->store_) return fail(why);
    server->rules_ = std::make_unique<Rules>(*server->store_, server->tables_, std::move(options));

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

GameServer::~GameServer() {
    Stop();
}

template <Operation Op, class Req, class Resp>
void GameServer::Register(Status (Rules::*fn)(Session&, const Req&, Resp&)) {
    handlers_[std::string(OperationPath(Op))] = [this, fn](std::string_view body) {
        return Run<Op>(fn, body);
    };
}

template <Operation Op, class Req, class Resp>
std::string GameServer::Run(Status (Rules::*fn)(Session&, const Req&, Resp&), std::string_view body) {
    Resp rp;
    int gid = 0;
    try {
        std::string error;
        auto json = DecodeRequestBody(body, *cipher_, &error);
        std::optional<Req> rq;
        if (json) {
            rq = platform::FromJsonText<Req>(*json, &error);
            if (!rq) error = "The request is not a " + std::string(OperationPath(Op)) + " request: " + error;
        }
        if (!rq) {
            rp.Status = Status::E_SERVER_EXCEPTION;
            rp.ErrorMsg = error;
            engine::Log::Debug("gameserver: {} unreadable: {}", OperationPath(Op), error);
            return platform::ToJsonText(rp);
        }
        gid = rq->GID;

        auto lock = store_->Lock();
        if (!store_->Begin()) {
            rp.Status = Status::E_SERVER_EXCEPTION;
            rp.ErrorMsg = "The store is unavailable";
            return platform::ToJsonText(rp);
        }
        Session session;
        Status status = Status::OK;
        if constexpr (Op != Operation::Login)
            status = rules_->Authenticate(rq->GID, rq->AccessToken, session, rp.ErrorMsg);
        if (status == Status::OK) status = ((*rules_).*fn)(session, *rq, rp);
        if (status == Status::OK && (!rules_->Save(session) || !store_->Commit())) {
            store_->Rollback();
            rp = Resp{};
            rp.ErrorMsg = "The store failed";
            status = Status::E_SERVER_EXCEPTION;
        } else if (status != Status::OK) {
            store_->Rollback();
        }
        rp.Status = status;
        gid = session.user.gid ? session.user.gid : gid;
        engine::Log::Debug("gameserver: {} gid {} status {}", OperationPath(Op), gid,
                           static_cast<int>(status));
    } catch (const std::exception& e) {
        rp = Resp{};
        rp.Status = Status::E_SERVER_EXCEPTION;
        rp.ErrorMsg = "Server exception";
        engine::Log::Error("gameserver: {} gid {} failed: {}", OperationPath(Op), gid, e.what());
    }
    return platform::ToJsonText(rp);
}

std::string GameServer::Handle(std::string_view operation, std::string_view body, int* httpStatus) {
    const auto it = handlers_.find(std::string(operation));
    if (it == handlers_.end()) {
        if (httpStatus) *httpStatus = 404;
        HTTPResponseBase rp;
        rp.Status = Status::E_SERVER_EXCEPTION;
        rp.ErrorMsg = "Unknown operation";
        return EncodeReply(platform::ToJsonText(rp), *cipher_);
    }
    if (httpStatus) *httpStatus = 200;
    return EncodeReply(it->second(body), *cipher_);
}

std::string GameServer::ServiceUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + servicePath_;
}

int GameServer::Start(int port) {
    if (http_) return port_;
    http_ = std::make_unique<httplib::Server>();
    auto& http = *http_;
    http.new_task_queue = [] { return new httplib::ThreadPool(16); };
    http.set_payload_max_length(std::size_t{16} << 20);
    http.set_read_timeout(std::chrono::seconds(10));
    http.set_write_timeout(std::chrono::seconds(10));
    http.set_keep_alive_max_count(1000);
    http.set_keep_alive_timeout(1);  // an idle connection holds a worker (and Stop) for at most a second
    http.set_tcp_nodelay(true);      // replies go out whole at once, without waiting for an ACK

    const std::string prefix = servicePath_ + "/";
    http.Post(".*", [this, prefix](const httplib::Request& req, httplib::Response& res) {
        if (req.path.compare(0, prefix.size(), prefix) != 0) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        int status = 200;
        std::string reply = Handle(std::string_view(req.path).substr(prefix.size()), req.body, &status);
        res.status = status;
        res.set_content(reply, "text/plain; charset=utf-8");
    });
    http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.path != tables_->bundlePath()) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        const auto& bytes = tables_->bundle();
        res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
    });

    if (port == 0) {
        port_ = http.bind_to_any_port("127.0.0.1");
    } else {
        port_ = http.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) {
        port_ = -1;
        http_.reset();
        return -1;
    }

    // The login reply announces the bundle on this server.
    LoginConfig login = rules_->loginConfig();
    const std::string bundleUrl = "http://127.0.0.1:" + std::to_string(port_) + tables_->bundlePath();
    login.cfgAndroidUrl = bundleUrl;
    login.cfgIOSUrl = bundleUrl;
    login.cfgAndroidCRC = rules_->options().announcedBundleCrc.value_or(tables_->bundleCrc());
    login.cfgIOSCRC = login.cfgAndroidCRC;
    login.cfgVer = rules_->options().announcedBundleVersion.value_or(tables_->bundleVersion());
    rules_->SetLoginConfig(login);

    thread_ = std::thread([this] { http_->listen_after_bind(); });
    for (int i = 0; i < 5000 && !http_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void GameServer::Stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
}

}  // namespace gameserver
