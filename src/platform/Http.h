#pragma once
// HTTP client on cpp-httplib.
//
//   auto req = HttpClient::Post("http://127.0.0.1:8080/Login", {{"data", cipherText}}, 10,
//                               [](const HttpResult& r) { ... runs on the main thread ... });
//   auto pic = HttpClient::Get(avatarUrl, [](const HttpResult& r) { use r.body });
//
// Each request runs on a thread of its own (overlapping requests are fine; there is no queue and no
// retry). The completion runs on the main thread, inside World::Step, through the main-thread queue
// of the World that was current when the request was made. If that World goes away first, the
// completion is dropped; the request's thread ends by itself and touches nothing but the request.
//
// Every request counts as outstanding work of that queue from the moment it is made until its
// result is handed over (engine::MainThreadQueue::Expect), so a headless runner that calls
// HttpClient::WaitForReplies between frames reaches each completion in the frame after the one
// that sent the request, and completions of one frame in the order the requests were made.
//
// End states: Finished (the server answered, whatever the status code), ConnectionError (no
// connection, or it broke), Timeout (the whole request, connect and reply, took longer than the
// time-out), Other (aborted, bad URL, reply too large, no World, ...). `error` says what happened.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "platform/Bytes.h"
#include "platform/HttpAwaiter.h"
#include "platform/UrlEscape.h"

namespace engine {
class MainThreadQueue;
}
namespace httplib {
class ClientImpl;
}

namespace platform {

enum class HttpState { InProgress, Finished, ConnectionError, Timeout, Other };
const char* ToString(HttpState state);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResult {
    HttpState state = HttpState::InProgress;
    int statusCode = 0;   // set when Finished
    std::string error;    // empty when Finished
    std::string body;     // the reply's bytes, as received (after content decoding)
    HttpHeaders headers;  // the reply's headers, in the order received

    const std::string& text() const { return body; }
    ByteView bytes() const { return AsBytes(body); }
    // Finished with a 2xx status.
    bool succeeded() const { return state == HttpState::Finished && statusCode >= 200 && statusCode < 300; }
    // First header of that name (case-insensitive).
    std::optional<std::string> Header(std::string_view name) const;
};

using HttpCompletion = std::function<void(const HttpResult&)>;

// The parts of an http:// or https:// address.
struct UrlParts {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // without brackets for IPv6
    int port = 0;        // 80 / 443 when the URL names none
    std::string target;  // path and query, "/" at least; the fragment is dropped
};
// None for anything else: another scheme, no host, a bad port, user info, spaces or control bytes.
std::optional<UrlParts> ParseUrl(std::string_view url);

struct HttpRequestOptions {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::string body;                                  // POST only
    std::string contentType;                           // POST only
    HttpHeaders headers;                               // extra request headers
    double timeoutSeconds = 0;                         // whole request; 0 or less: no overall limit
    std::size_t maxBodyBytes = std::size_t{64} << 20;  // a longer reply ends as Other
};

class HttpClient;

// A request in flight. Main thread only, except Abort which is safe from any thread.
class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // True once the result is in (the completion runs at that moment).
    bool isDone() const { return done_; }
    // InProgress until done.
    const HttpResult& result() const { return result_; }
    const std::string& url() const { return options_.url; }
    const std::string& method() const { return options_.method; }
    // Ends the request: its completion then reports Other ("aborted") in the next drain of the
    // main-thread queue; a reply that comes later is ignored. Nothing happens once it has ended.
    void Abort();

    // A routine can `co_await request` (the shared pointer) or `co_await *request`.
    FlagAwaiter operator co_await() const noexcept { return {&done_, nullptr}; }

private:
    friend class HttpClient;
    friend struct HttpWorkers;
    explicit HttpRequest(HttpRequestOptions options);

    // Worker / watchdog side: hands the result to the main thread unless one was handed already.
    bool Claim(HttpResult result);
    void Deliver(HttpResult result);  // main thread
    void Expire(std::chrono::steady_clock::time_point now);

    // Fixed at creation.
    HttpRequestOptions options_;
    std::shared_ptr<engine::MainThreadQueue> queue_;
    uint64_t ticket_ = 0;  // the queue's note of this request's coming result
    std::chrono::steady_clock::time_point started_{};
    std::chrono::steady_clock::time_point deadline_{};
    bool hasDeadline_ = false;
    std::weak_ptr<HttpRequest> self_;

    // Main thread.
    bool done_ = false;
    HttpResult result_;
    HttpCompletion completion_;

    // Shared with the worker and the watchdog.
    std::mutex mutex_;
    bool claimed_ = false;
    httplib::ClientImpl* client_ = nullptr;  // while the worker is inside the exchange
};

class HttpClient {
public:
    // POST of the fields as application/x-www-form-urlencoded (keys and values by UrlEscape).
    static std::shared_ptr<HttpRequest> Post(std::string url, const FormFields& fields, double timeoutSeconds,
                                             HttpCompletion completion);
    // GET into bytes.
    static std::shared_ptr<HttpRequest> Get(std::string url, HttpCompletion completion,
                                            double timeoutSeconds = 0);
    static std::shared_ptr<HttpRequest> Send(HttpRequestOptions options, HttpCompletion completion);

    // Requests whose thread is still running (including abandoned and aborted ones).
    static int threadsRunning();
    // Waits (real time) until no request thread runs; false when some still run at the end.
    static bool WaitIdle(double seconds);
    // Waits (real time) until every request of the current World has its result waiting in the
    // World's main-thread queue (it runs in the next frame); false when some had none after
    // `maxSeconds`. Between frames only: the main thread does not step while it waits.
    static bool WaitForReplies(double maxSeconds);
};

inline FlagAwaiter operator co_await(std::shared_ptr<HttpRequest> request) {
    FlagAwaiter awaiter = request->operator co_await();
    awaiter.keepAlive = std::move(request);
    return awaiter;
}

}  // namespace platform
