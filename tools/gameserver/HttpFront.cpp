#include "HttpFront.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "LogText.h"
#include "engine/Log.h"

namespace gameserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {
class Connection;
}

// One I/O context per serving thread, each run by its thread alone: a connection lives on one of
// them from accept to close, so its handlers need no hand-over between threads.
struct HttpFront::Impl {
    Impl(HttpFrontOptions o, HttpHandler h, HttpClassifier c)
        : options(o), handler(std::move(h)), classifier(std::move(c)) {
        const int n = ThreadCount(o);
        for (int i = 0; i < n; ++i) contexts.push_back(std::make_unique<asio::io_context>(1));
        acceptor.emplace(*contexts.front());
        acceptRetry.emplace(*contexts.front());
        heavyPool.emplace(static_cast<std::size_t>(o.heavyThreads > 0 ? o.heavyThreads : std::max(1, n / 2)));
    }
    ~Impl() {
        // The acceptor and its timer before the contexts; then the contexts, with the connections
        // of their pending work.
        acceptRetry.reset();
        acceptor.reset();
        heavyPool.reset();
        contexts.clear();
    }

    static int ThreadCount(const HttpFrontOptions& o) {
        if (o.threads > 0) return o.threads;
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        return std::clamp(cores, 2, 8);
    }

    void Accept();
    // Gives the accepted socket a slot (taking one from a client over its share when all are
    // taken) or answers it 503.
    void Admit(tcp::socket socket);

    // The open connections of each client address, oldest first (under clientsMutex).
    using Held = std::list<Connection*>;
    Held::iterator Register(const std::string& address, Connection* c);
    void Unregister(const std::string& address, Held::iterator at);
    // The newest idle connection of the address furthest over `share`, marked for eviction; null
    // when no client over its share has an idle one. Under clientsMutex.
    std::shared_ptr<Connection> TakeIdleSlot(std::size_t share);

    const HttpFrontOptions options;
    const HttpHandler handler;
    const HttpClassifier classifier;
    std::atomic<std::size_t> open{0};
    std::atomic<std::size_t> buffered{0};
    std::atomic<std::size_t> heavy{0};  // heavy requests between arrival and the reply's end
    // The threads for large work (the handlers of large bodies, the replies' finish).
    std::optional<asio::thread_pool> heavyPool;
    std::mutex clientsMutex;
    std::unordered_map<std::string, Held> clients;
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::size_t next = 0;  // the context of the next connection (accept handler only)
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> acceptRetry;
    std::vector<std::thread> threads;
};

namespace {

std::string_view View(beast::string_view s) {
    return {s.data(), s.size()};
}

// Bytes a connection keeps in its read buffer while it waits for its next request.
constexpr std::size_t kKeptBufferBytes = 8192;
// The read buffer holds at most a whole header and this much more.
constexpr std::size_t kReadAheadBytes = 8192;

// The request parser, with the trailer of a chunked body counted into the header's limit: the
// parser of the library takes any number of trailer fields of any size (a field of 64 KB or more
// even throws), so the fields are counted and kept here.
class RequestParser : public http::request_parser<http::string_body> {
public:
    explicit RequestParser(std::size_t headerLimit) : headerLimit_(headerLimit) {
        header_limit(static_cast<std::uint32_t>(
            std::min<std::size_t>(headerLimit, std::numeric_limits<std::uint32_t>::max())));
    }

private:
    void on_field_impl(http::field name, beast::string_view nameText, beast::string_view value,
                       beast::error_code& ec) override {
        // What the request line and the fields take on the wire (with ": " and CRLF), the header's
        // closing CRLF included.
        // The longest name or value the library's field list can hold.
        constexpr std::size_t kMaxText = std::numeric_limits<std::uint16_t>::max() - 2;
        const auto& req = get();
        fieldBytes_ += nameText.size() + value.size() + 4;
        const std::size_t total = req.method_string().size() + req.target().size() + 12 + fieldBytes_ + 2;
        if (total > headerLimit_ || nameText.size() > kMaxText || value.size() > kMaxText) {
            ec = http::error::header_limit;
            return;
        }
        get().insert(name, nameText, value);
    }

    std::size_t headerLimit_;
    std::size_t fieldBytes_ = 0;
};

// A connection that got no slot: it is answered 503 and closed.
class Refusal : public std::enable_shared_from_this<Refusal> {
public:
    explicit Refusal(tcp::socket socket) : stream_(std::move(socket)) {}

    void Start() {
        static constexpr std::string_view kReply =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n"
            "Retry-After: 1\r\nConnection: close\r\n\r\nserver busy\n";
        stream_.expires_after(std::chrono::seconds(1));
        asio::async_write(stream_, asio::buffer(kReply.data(), kReply.size()),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) return self->Close();
                              // What the client sent is read and dropped until it closes (or the
                              // second ends), so that closing does not reset the reply away.
                              beast::error_code ignored;
                              self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                              self->DrainSome();
                          });
    }

private:
    void DrainSome() {
        stream_.async_read_some(asio::buffer(discard_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec) return self->Close();
                                    self->DrainSome();
                                });
    }
    void Close() { stream_.close(); }

    beast::tcp_stream stream_;
    char discard_[512];
};

// One client connection: read a request, answer it, and wait for the next one while the client
// keeps the connection alive. Only one operation is pending at a time, all on the thread of the
// connection's context.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, HttpFront::Impl& front, std::string address)
        : stream_(std::move(socket)),
          front_(front),
          address_(std::move(address)),
          buffer_(front.options.maxHeaderBytes + kReadAheadBytes) {
        ++front_.open;
        slot_ = front_.Register(address_, this);
    }
    ~Connection() {
        Release();
        ReleaseHeavy();
        front_.Unregister(address_, slot_);
        --front_.open;
    }

    // The first request gets the request deadline from the connection's start.
    void Start() { WaitForNext(options().requestTimeout); }
    auto Executor() { return stream_.get_executor(); }

    // No request is in progress (set and read on the connection's thread; read by the acceptor to
    // choose an eviction).
    bool idle() const { return idle_.load(); }
    // Taken for eviction (by the acceptor, under the clients' lock).
    std::atomic<bool> evicting{false};
    // On the connection's thread: closes it when it is still idle.
    void Evict() {
        if (idle_) {
            Close();
        } else {
            evicting = false;  // a request came in meanwhile: it keeps its slot
        }
    }

private:
    const HttpFrontOptions& options() const { return front_.options; }

    // Up to `wait` for the next request's first byte.
    void WaitForNext(std::chrono::milliseconds wait) {
        if (buffer_.size() > 0) return ReadRequest();  // it has arrived already
        idle_ = true;
        if (buffer_.capacity() > kKeptBufferBytes) buffer_.shrink_to_fit();
        stream_.expires_after(wait);
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->idle_ = false;
                                    if (ec) return self->Close();
                                    self->buffer_.commit(n);
                                    self->ReadRequest();
                                });
    }

    void ReadRequest() {
        idle_ = false;
        Release();
        parser_.emplace(options().maxHeaderBytes);
        parser_->body_limit(options().maxBodyBytes);
        stream_.expires_after(options().requestTimeout);
        ReadSome();
    }

    void ReadSome() {
        http::async_read_some(stream_, buffer_, *parser_,
                              [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                  if (!ec) {
                                      if (!self->Account()) return self->Refuse(HttpRefusal::Busy, 503);
                                      if (!self->parser_->is_done()) return self->ReadSome();
                                  }
                                  self->OnRead(ec);
                              });
    }

    // Counts the body bytes read so far into the listener's total; false when that passes the limit.
    bool Account() {
        const std::size_t now = parser_->get().body().size();
        if (now > accounted_) front_.buffered += now - accounted_;
        accounted_ = now;
        return front_.buffered.load() <= options().maxBufferedBytes;
    }
    void Release() {
        front_.buffered -= accounted_;
        accounted_ = 0;
    }

    // Counts the request among the heavy ones; false when they are at their limit.
    bool HoldHeavy() {
        if (front_.heavy.fetch_add(1) >= options().maxHeavyRequests) {
            --front_.heavy;
            return false;
        }
        heavyHeld_ = true;
        return true;
    }
    void ReleaseHeavy() {
        if (heavyHeld_) --front_.heavy;
        heavyHeld_ = false;
    }

    // A request that is not read to its end; the request line is in by then.
    void Refuse(HttpRefusal refusal, int status) {
        Release();
        const auto& req = parser_->get();
        const unsigned version = req.version() ? req.version() : 11;
        HttpRequestView view{View(req.method_string()), View(req.target()), {}, refusal};
        HttpReply reply = Call(view);
        parser_.reset();
        if (reply.status < 400) reply.status = status;
        Send(std::move(reply), version, false, true);
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::body_limit) return Refuse(HttpRefusal::BodyTooLarge, 413);
        // A header, a trailer or a chunk's size line that does not fit in the read buffer.
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return Send({431, "text/plain", "header too large"}, 11, false, true);
        if (ec == beast::error::timeout) return Close();
        if (ec == http::error::end_of_stream || ec == asio::error::eof ||
            ec == asio::error::operation_aborted || ec == asio::error::connection_reset)
            return Close();
        if (ec) {
            // A request that does not parse gets a 400; a broken connection just ends.
            if (&ec.category() == &http::make_error_code(http::error::bad_target).category() &&
                ec != http::error::partial_message)
                return Send({400, "text/plain", "bad request"}, 11, false, true);
            return Close();
        }
        const auto& req = parser_->get();
        const unsigned version = req.version();
        const bool keepAlive = req.keep_alive();
        HttpRequestView view{View(req.method_string()), View(req.target()), req.body(), HttpRefusal::None};
        const bool largeBody = req.body().size() > options().heavyBodyBytes;
        if (largeBody || (front_.classifier && front_.classifier(view))) {
            if (!HoldHeavy()) return Refuse(HttpRefusal::Busy, 503);
            if (largeBody) {
                // The whole request is handled on a thread for large work.
                auto request = std::make_shared<http::request<http::string_body>>(parser_->release());
                parser_.reset();
                Release();
                asio::post(*front_.heavyPool, [self = shared_from_this(), request, version, keepAlive] {
                    HttpRequestView v{View(request->method_string()), View(request->target()), request->body(),
                                      HttpRefusal::None};
                    HttpReply reply = self->Call(v);
                    if (reply.finish) reply = self->Finish(std::move(reply));
                    self->SendFromElsewhere(std::move(reply), version, keepAlive);
                });
                return;
            }
        }
        HttpReply reply = Call(view);
        // The request's header and body are not kept while the reply goes out or the connection idles.
        parser_.reset();
        Release();
        if (reply.finish) {
            asio::post(*front_.heavyPool,
                       [self = shared_from_this(), reply = std::move(reply), version, keepAlive]() mutable {
                           self->SendFromElsewhere(self->Finish(std::move(reply)), version, keepAlive);
                       });
            return;
        }
        Send(std::move(reply), version, keepAlive, false);
    }

    HttpReply Finish(HttpReply reply) {
        try {
            return reply.finish();
        } catch (const std::exception& e) {
            engine::Log::Error("gameserver: writing a reply failed: {}", LogText(e.what()));
        } catch (...) {
            engine::Log::Error("gameserver: writing a reply failed");
        }
        return {500, "text/plain", "server error"};
    }

    // From a thread for large work: the reply goes out on the connection's own thread.
    void SendFromElsewhere(HttpReply reply, unsigned version, bool keepAlive) {
        asio::post(Executor(), [self = shared_from_this(), reply = std::move(reply), version, keepAlive]() mutable {
            self->Send(std::move(reply), version, keepAlive, false);
        });
    }

    HttpReply Call(const HttpRequestView& view) {
        try {
            return front_.handler(view);
        } catch (const std::exception& e) {
            engine::Log::Error("gameserver: the request handler failed: {}", LogText(e.what()));
        } catch (...) {
            engine::Log::Error("gameserver: the request handler failed");
        }
        return {500, "text/plain", "server error"};
    }

    // `drain`: the request was not read whole; after the reply the connection reads and drops what
    // the client still sends for a moment, so that closing it does not reset the reply away.
    void Send(HttpReply reply, unsigned version, bool keepAlive, bool drain) {
        response_.emplace(static_cast<http::status>(reply.status), version);
        response_->set(http::field::content_type, reply.contentType);
        response_->body() = std::move(reply.body);
        response_->keep_alive(keepAlive);
        response_->prepare_payload();
        stream_.expires_after(options().writeTimeout);
        http::async_write(stream_, *response_,
                          [self = shared_from_this(), keepAlive, drain](beast::error_code ec, std::size_t) {
                              self->response_.reset();
                              self->ReleaseHeavy();
                              if (ec) return self->Close();
                              if (drain) return self->Drain();
                              if (!keepAlive) return self->Close();
                              self->WaitForNext(self->options().idleTimeout);
                          });
    }

    void Drain() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(std::chrono::seconds(2));
        DrainSome();
    }

    void DrainSome() {
        stream_.async_read_some(asio::buffer(discard_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec) return self->Close();
                                    self->DrainSome();
                                });
    }

    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    HttpFront::Impl& front_;
    const std::string address_;
    HttpFront::Impl::Held::iterator slot_;
    std::atomic<bool> idle_{true};
    beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    std::optional<http::response<http::string_body>> response_;
    std::size_t accounted_ = 0;  // body bytes of the request in reading, counted in front_.buffered
    bool heavyHeld_ = false;     // the request in progress is counted in front_.heavy
    char discard_[4096];
};

}  // namespace

HttpFront::Impl::Held::iterator HttpFront::Impl::Register(const std::string& address, Connection* c) {
    std::lock_guard lock(clientsMutex);
    Held& held = clients[address];
    return held.insert(held.end(), c);
}

void HttpFront::Impl::Unregister(const std::string& address, Held::iterator at) {
    std::lock_guard lock(clientsMutex);
    const auto it = clients.find(address);
    if (it == clients.end()) return;
    it->second.erase(at);
    if (it->second.empty()) clients.erase(it);
}

std::shared_ptr<Connection> HttpFront::Impl::TakeIdleSlot(std::size_t share) {
    std::vector<Held*> over;
    for (auto& [address, held] : clients)
        if (held.size() > share) over.push_back(&held);
    std::sort(over.begin(), over.end(), [](const Held* a, const Held* b) { return a->size() > b->size(); });
    for (Held* held : over)
        for (auto it = held->rbegin(); it != held->rend(); ++it) {
            Connection* c = *it;
            if (!c->idle() || c->evicting.load()) continue;
            // Null when its last owner is gone and it is on its way out already.
            auto alive = c->weak_from_this().lock();
            if (!alive) continue;
            alive->evicting = true;
            return alive;
        }
    return nullptr;
}

void HttpFront::Impl::Admit(tcp::socket socket) {
    beast::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    if (ec) return;                              // gone already
    socket.set_option(tcp::no_delay(true), ec);  // replies leave whole at once
    const std::string address = remote.address().to_string();
    std::shared_ptr<Connection> victim;
    bool admit = open.load() < options.maxConnections;
    if (!admit) {
        std::lock_guard lock(clientsMutex);
        const auto mine = clients.find(address);
        const std::size_t held = mine == clients.end() ? 0 : mine->second.size();
        const std::size_t addresses = clients.size() + (held == 0 ? 1 : 0);
        const std::size_t share = std::max<std::size_t>(1, options.maxConnections / addresses);
        if (held < share) victim = TakeIdleSlot(share);
        admit = victim != nullptr;
    }
    auto executor = socket.get_executor();
    if (!admit) {
        asio::post(executor, [r = std::make_shared<Refusal>(std::move(socket))] { r->Start(); });
        return;
    }
    if (victim) {
        auto victimExecutor = victim->Executor();
        asio::post(victimExecutor, [victim] { victim->Evict(); });
    }
    asio::post(executor,
               [c = std::make_shared<Connection>(std::move(socket), *this, address)] { c->Start(); });
}

void HttpFront::Impl::Accept() {
    auto& context = *contexts[next];
    next = (next + 1) % contexts.size();
    acceptor->async_accept(context, [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
        if (ec) {
            // Out of descriptors, for one: try again shortly instead of spinning.
            engine::Log::Warn("gameserver: cannot accept a connection: {}", ec.message());
            acceptRetry->expires_after(std::chrono::milliseconds(50));
            acceptRetry->async_wait([this](beast::error_code wait) {
                if (!wait) Accept();
            });
            return;
        }
        Admit(std::move(socket));
        Accept();
    });
}

HttpFront::HttpFront(HttpFrontOptions options, HttpHandler handler, HttpClassifier heavy)
    : impl_(std::make_unique<Impl>(options, std::move(handler), std::move(heavy))) {}

HttpFront::~HttpFront() {
    Stop();
}

int HttpFront::Bind(const std::string& address, int port, std::string* error) {
    if (port_ > 0) return port_;
    if (!impl_) {
        if (error) *error = "the listener was stopped";
        return -1;
    }
    auto fail = [&](const beast::error_code& ec) {
        if (error) *error = ec.message();
        beast::error_code ignored;
        impl_->acceptor->close(ignored);
        return -1;
    };
    beast::error_code ec;
    const auto ip = asio::ip::make_address(address, ec);
    if (ec) return fail(ec);
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    auto& acceptor = *impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (ec) return fail(ec);
    acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    acceptor.bind(endpoint, ec);
    if (ec) return fail(ec);
    acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail(ec);
    port_ = acceptor.local_endpoint().port();
    return port_;
}

void HttpFront::Run() {
    if (!impl_ || port_ <= 0 || !impl_->threads.empty()) return;
    impl_->Accept();
    for (auto& context : impl_->contexts)
        impl_->threads.emplace_back([c = context.get()] {
            auto work = asio::make_work_guard(*c);  // a context without connections waits for some
            // A handler that throws ends its own connection (its state goes with the handler) and
            // the thread serves on.
            for (;;) {
                try {
                    c->run();
                    return;
                } catch (const std::exception& e) {
                    engine::Log::Error("gameserver: a connection failed: {}", LogText(e.what()));
                } catch (...) {
                    engine::Log::Error("gameserver: a connection failed");
                }
            }
        });
}

void HttpFront::Stop() {
    if (!impl_) return;
    for (auto& context : impl_->contexts) context->stop();
    for (auto& t : impl_->threads) t.join();
    // Large work that runs finishes; what waits is dropped with its connections, whose sockets
    // go before their I/O contexts.
    impl_->heavyPool->stop();
    impl_->heavyPool->join();
    impl_->heavyPool.reset();
    // The open connections belong to the pending work of the I/O context: they close with it.
    impl_.reset();
}

std::size_t HttpFront::connections() const {
    return impl_ ? impl_->open.load() : 0;
}

std::size_t HttpFront::bufferedBytes() const {
    return impl_ ? impl_->buffered.load() : 0;
}

std::size_t HttpFront::heavyRequests() const {
    return impl_ ? impl_->heavy.load() : 0;
}

}  // namespace gameserver
