#include "HttpFront.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "LogText.h"
#include "engine/Log.h"

namespace gameserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// One I/O context per serving thread, each run by its thread alone: a connection lives on one of
// them from accept to close, so its handlers need no hand-over between threads.
struct HttpFront::Impl {
    Impl(HttpFrontOptions o, HttpHandler h) : options(o), handler(std::move(h)) {
        const int n = ThreadCount(o);
        for (int i = 0; i < n; ++i) contexts.push_back(std::make_unique<asio::io_context>(1));
        acceptor.emplace(*contexts.front());
        acceptRetry.emplace(*contexts.front());
    }
    ~Impl() {
        // The acceptor and its timer before the contexts; then the contexts, with the connections
        // of their pending work.
        acceptRetry.reset();
        acceptor.reset();
        contexts.clear();
    }

    static int ThreadCount(const HttpFrontOptions& o) {
        if (o.threads > 0) return o.threads;
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        return std::clamp(cores, 2, 8);
    }

    void Accept();

    const HttpFrontOptions options;
    const HttpHandler handler;
    std::atomic<std::size_t> open{0};
    std::atomic<std::size_t> buffered{0};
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

// One client connection: read a request, answer it, and wait for the next one while the client
// keeps the connection alive. Only one operation is pending at a time, all on the thread of the
// connection's context.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, HttpFront::Impl& front) : stream_(std::move(socket)), front_(front) {
        ++front_.open;
    }
    ~Connection() {
        Release();
        --front_.open;
    }

    void Start() { ReadRequest(); }

private:
    const HttpFrontOptions& options() const { return front_.options; }

    // A kept-alive connection: up to idleTimeout for the next request's first byte.
    void WaitForNext() {
        if (buffer_.size() > 0) return ReadRequest();  // it has arrived already
        stream_.expires_after(options().idleTimeout);
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    if (ec) return self->Close();
                                    self->buffer_.commit(n);
                                    self->ReadRequest();
                                });
    }

    void ReadRequest() {
        Release();
        parser_.emplace();
        parser_->body_limit(options().maxBodyBytes);
        parser_->header_limit(static_cast<std::uint32_t>(
            std::min<std::size_t>(options().maxHeaderBytes, std::numeric_limits<std::uint32_t>::max())));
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

    // A request that is not read to its end; the request line is in by then.
    void Refuse(HttpRefusal refusal, int status) {
        Release();
        const auto& req = parser_->get();
        HttpRequestView view{View(req.method_string()), View(req.target()), {}, refusal};
        HttpReply reply = Call(view);
        if (reply.status < 400) reply.status = status;
        Send(std::move(reply), req.version() ? req.version() : 11, false, true);
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::body_limit) return Refuse(HttpRefusal::BodyTooLarge, 413);
        if (ec == http::error::header_limit)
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
        HttpRequestView view{View(req.method_string()), View(req.target()), req.body(), HttpRefusal::None};
        HttpReply reply = Call(view);
        Send(std::move(reply), req.version(), req.keep_alive(), false);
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
                              if (ec) return self->Close();
                              if (drain) return self->Drain();
                              if (!keepAlive) return self->Close();
                              self->WaitForNext();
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
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    std::size_t accounted_ = 0;  // body bytes of the request in reading, counted in front_.buffered
    char discard_[4096];
};

}  // namespace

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
        if (open.load() >= options.maxConnections) {
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            socket.set_option(tcp::no_delay(true), ec);  // replies leave whole at once
            auto executor = socket.get_executor();
            asio::post(executor,
                       [c = std::make_shared<Connection>(std::move(socket), *this)] { c->Start(); });
        }
        Accept();
    });
}

HttpFront::HttpFront(HttpFrontOptions options, HttpHandler handler)
    : impl_(std::make_unique<Impl>(options, std::move(handler))) {}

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
            c->run();
        });
}

void HttpFront::Stop() {
    if (!impl_) return;
    for (auto& context : impl_->contexts) context->stop();
    for (auto& t : impl_->threads) t.join();
    // The open connections belong to the pending work of the I/O context: they close with it.
    impl_.reset();
}

std::size_t HttpFront::connections() const {
    return impl_ ? impl_->open.load() : 0;
}

std::size_t HttpFront::bufferedBytes() const {
    return impl_ ? impl_->buffered.load() : 0;
}

}  // namespace gameserver
