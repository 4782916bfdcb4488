#pragma once
// The game server's HTTP/1.1 listener: an asynchronous server on Boost.Beast and Boost.Asio, so a
// connection holds no thread while it waits for its client. A few threads serve every connection;
// a connection that is slow to send its request, or idles between requests, only costs its socket
// and buffer, and is closed at its deadline.
//
// Every request body is read whole, raw (no form parse here), up to `maxBodyBytes` whether it comes
// with a length or chunked; a longer body is refused as soon as its size shows, and the handler is
// asked for the refusal's reply (`HttpRequestView::refusal`). The bodies being read on all
// connections together are held to `maxBufferedBytes`: the request whose bytes would pass it is
// refused as busy.
//
// Whatever a client sends, it can end its own connection only. The request line, the header and
// the trailer of a chunked body count together against `maxHeaderBytes` (431 past it); no part of
// a request that must be whole before it is parsed (the header, a chunk's size line, the trailer)
// is buffered beyond that limit; a request that does not parse gets 400; and a failure while a
// connection is served (even one thrown) ends that connection alone. A request's memory is freed
// once it is answered.
//
// Heavy requests (a body past `heavyBodyBytes`, or one the server's classifier names: a reply that
// may be large) are held to `maxHeavyRequests` at once, from their arrival until their reply is
// sent or their connection goes (503 past it): their memory stays bounded however slowly their
// clients read. The work of a large request (its handler, when its body is large; the reply's
// `finish`) runs on threads of its own, so the serving threads stay free for every other request.
//
// The connection slots are shared fairly between client addresses: when all `maxConnections` are
// taken, a connection from an address holding less than its share (the slots divided by the
// addresses connected) takes the slot of the newest idle connection (no request in progress) of
// the address furthest over its share; a connection that cannot get a slot is answered 503 and
// closed.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace gameserver {

struct HttpFrontOptions {
    // The longest mission's end request (its run of at most 4 MB of text, enciphered and escaped)
    // fits with room to spare.
    std::size_t maxBodyBytes = std::size_t{8} << 20;
    std::size_t maxBufferedBytes = std::size_t{256} << 20;
    std::size_t maxHeaderBytes = std::size_t{16} << 10;
    // From a request's first byte to its last (a client sending a byte a second is cut off here).
    std::chrono::milliseconds requestTimeout{10'000};
    // How long a kept-alive connection waits for its next request.
    std::chrono::milliseconds idleTimeout{5'000};
    std::chrono::milliseconds writeTimeout{10'000};
    // Connections served at once (shared fairly between client addresses, see above).
    std::size_t maxConnections = 4096;
    // Serving threads; 0: one per core, between 2 and 8.
    int threads = 0;
    // A request with a body past this is heavy.
    std::size_t heavyBodyBytes = std::size_t{256} << 10;
    // Heavy requests at once (from arrival to the reply's last byte).
    std::size_t maxHeavyRequests = 16;
    // Threads for large work; 0: half the serving threads, at least 1.
    int heavyThreads = 0;
};

enum class HttpRefusal {
    None,
    BodyTooLarge,  // the body passed maxBodyBytes
    Busy,          // the bodies in reading passed maxBufferedBytes
};

struct HttpRequestView {
    std::string_view method;  // "GET", "POST", ...
    std::string_view target;  // path and query as sent
    std::string_view body;
    // Not None: the request is refused, `body` is empty and the connection closes after the reply.
    HttpRefusal refusal = HttpRefusal::None;
};

struct HttpReply {
    HttpReply() = default;
    HttpReply(int s, std::string type, std::string text)
        : status(s), contentType(std::move(type)), body(std::move(text)) {}

    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    // Set: the reply sent is what this gives, run on a thread for large work (the fields above
    // are not used).
    std::function<HttpReply()> finish;
};

// Called on a serving thread (a thread for large work, for a large body), possibly on several at
// once.
using HttpHandler = std::function<HttpReply(const HttpRequestView&)>;
// Whether a request (its method and target; the body is not read yet) may have a large reply.
using HttpClassifier = std::function<bool(const HttpRequestView&)>;

class HttpFront {
public:
    HttpFront(HttpFrontOptions options, HttpHandler handler, HttpClassifier heavy = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds `address` on `port` (0: an ephemeral one) and listens; connections wait in the queue
    // until Run. The bound port, or -1 (and why) when it cannot bind.
    int Bind(const std::string& address, int port, std::string* error = nullptr);
    // Starts the serving threads (once, after a successful Bind).
    void Run();
    // Stops accepting, drops every connection and waits for the serving threads. A handler that is
    // running finishes first.
    void Stop();

    int port() const { return port_; }
    // Connections open right now.
    std::size_t connections() const;
    // Body bytes of requests being read right now.
    std::size_t bufferedBytes() const;
    // Heavy requests between their arrival and their reply's end right now.
    std::size_t heavyRequests() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = -1;
};

}  // namespace gameserver
