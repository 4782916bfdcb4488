/*
 * Sends HTTP requests, each on a thread of its own, and brings the answers back to the main
 * thread. Send takes a ticket from the current World's queue, checks the options and starts the
 * thread; a shared watchdog thread enforces the deadlines. The exchange, the deadline and Abort
 * all end in Claim, where the first one wins and posts its result, and Deliver then runs the
 * completion. Where two locks are needed, the workers' mutex is taken before a request's mutex_.
 */
#include "platform/Http.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <exception>
#include <list>
#include <thread>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/World.h"

namespace platform {

using Steady = std::chrono::steady_clock;

const char* ToString(HttpState state) {
    switch (state) {
        case HttpState::InProgress:
            return "InProgress";
        case HttpState::Finished:
            return "Finished";
        case HttpState::ConnectionError:
            return "ConnectionError";
        case HttpState::Timeout:
            return "Timeout";
        case HttpState::Other:
            return "Other";
    }
    return "?";
}

namespace {

// Compares ASCII letters without case. The length test comes first because std::equal reads b for
// as long as a lasts.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

HttpResult Failure(HttpState state, std::string error) {
    HttpResult r;
    r.state = state;
    r.error = std::move(error);
    return r;
}

// The address without its query, for log lines (a query may carry what should not be logged).
std::string ForLog(std::string_view url) {
    // npos is the largest value, so min picks whichever mark comes first, or the whole address
    // when there is neither.
    return std::string(url.substr(0, std::min(url.find('?'), url.find('#'))));
}

// httplib takes seconds and microseconds.
std::pair<time_t, time_t> SplitSeconds(double seconds) {
    // 2.5 becomes 2 seconds and 500000 microseconds; a negative time becomes zero.
    if (seconds < 0) seconds = 0;
    auto whole = static_cast<time_t>(seconds);
    auto micro = static_cast<time_t>((seconds - static_cast<double>(whole)) * 1e6);
    return {whole, micro};
}

}  // namespace

// When a name occurs more than once this gives the first one; the others can be read from headers.
std::optional<std::string> HttpResult::Header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (EqualsNoCase(k, name)) return v;
    return std::nullopt;
}

// Splits an http or https address into scheme, host, port and target, or gives nullopt. Send uses
// it to refuse a bad address early, and Run uses it again for the parts.
std::optional<UrlParts> ParseUrl(std::string_view url) {
    // Blanks and control characters are refused anywhere, because the target goes into the request
    // line, where a line break would end it.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) return std::nullopt;
    UrlParts parts;
    parts.scheme = Lower(url.substr(0, colon));
    if (parts.scheme == "http") {
        parts.port = 80;
    } else if (parts.scheme == "https") {
        parts.port = 443;
    } else {
        return std::nullopt;
    }
    std::string_view rest = url.substr(colon + 3);
    // The fragment is for the client alone and is not sent to the server.
    rest = rest.substr(0, rest.find('#'));
    const auto authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    // A user name or password in the address is not supported.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // The brackets are left out of the host: "[::1]:8080" gives "::1" and "8080". After the
        // closing bracket only a colon with a port may follow.
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
            if (port.empty()) return std::nullopt;
        }
        if (host.empty() || host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return std::nullopt;
    } else {
        // Splits at the first colon, so an IPv6 address without brackets fails, either on its
        // empty host or in the port check.
        const auto portColon = authority.find(':');
        host = authority.substr(0, portColon);
        if (portColon != std::string_view::npos) {
            port = authority.substr(portColon + 1);
            if (port.empty()) return std::nullopt;
        }
        if (host.empty()) return std::nullopt;
        for (char c : host)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'))
                return std::nullopt;
    }
    if (!port.empty()) {
        // At most five digits, so the sum below cannot overflow an int; 0 and 65536 are then
        // refused by the range check.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        int p = 0;
        for (char c : port) p = p * 10 + (c - '0');
        if (p < 1 || p > 65535) return std::nullopt;
        parts.port = p;
    }
    parts.host = std::string(host);
    parts.target = target.empty() ? std::string("/") : std::string(target);
    // A target has to begin with a slash: "?x=1" becomes "/?x=1".
    if (parts.target.front() == '?') parts.target.insert(parts.target.begin(), '/');
    return parts;
}

// ---------------------------------------------------------------- threads

// Every request thread, and the watchdog that ends requests at their deadline. One per process.
// At exit it stops what still runs and joins the threads; one that does not end within a few
// seconds (stuck in a connect) is detached, and it only touches the shared state it holds.
struct HttpWorkers {
    // One request with its thread. When the exchange is over the thread sets finished and lets go
    // of the request, while the entry itself waits to be joined.
    struct Entry {
        std::thread thread;
        std::shared_ptr<HttpRequest> request;
        bool finished = false;
    };
    // Held by shared_ptr in each thread, so a detached thread still finds a valid mutex and list
    // after HttpWorkers is gone. The watchdog, WaitIdle and the destructor all wait on the one
    // condition variable, which is why notify_all is used.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::list<Entry> entries;
        bool stopping = false;
        bool AllFinished() const {
            return std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.finished; });
        }
    };

    std::shared_ptr<State> state = std::make_shared<State>();
    std::thread watchdog;

    static HttpWorkers& Get() {
        static HttpWorkers workers;
        return workers;
    }

    ~HttpWorkers() {
        std::unique_lock lock(state->mutex);
        state->stopping = true;
        for (auto& e : state->entries)
            if (e.request) StopExchange(*e.request);
        // The watchdog needs this mutex to see stopping, so joining it with the lock held would
        // deadlock.
        lock.unlock();
        state->changed.notify_all();
        if (watchdog.joinable()) watchdog.join();
        lock.lock();
        state->changed.wait_for(lock, std::chrono::seconds(3), [this] { return state->AllFinished(); });
        // No thread is added any more, and the list does not change: the threads only flip their flag.
        for (auto& e : state->entries) {
            if (!e.thread.joinable()) continue;
            // A finished thread has nothing left to do that needs this mutex, so joining it under
            // the lock cannot hang. Joining an unfinished one could hold up the exit without
            // limit.
            if (e.finished) {
                e.thread.join();
            } else {
                e.thread.detach();
            }
        }
    }

    // The request's mutex_ is held during stop(), so Run cannot clear client_ and destroy the
    // client in the meantime. Without a client there is nothing to stop.
    static void StopExchange(HttpRequest& r) {
        std::lock_guard lock(r.mutex_);
        if (r.client_) r.client_->stop();
    }

    static void Notify() { Get().state->changed.notify_all(); }

    // Joins and removes finished threads. It runs at each Start, so ended threads do not pile up
    // over a long session.
    void Reap() {  // with the lock held
        auto& entries = state->entries;
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->finished) {
                if (it->thread.joinable()) it->thread.join();
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Start(const std::shared_ptr<HttpRequest>& request) {
        {
            std::lock_guard lock(state->mutex);
            Reap();
            if (state->stopping) {
                // A request refused at exit is claimed as well, so that its ticket is settled.
                request->Claim(Failure(HttpState::Other, "the program is closing"));
                return;
            }
            state->entries.emplace_back();
            // A list iterator stays valid while other entries come and go, so the thread can keep
            // it to find its own entry.
            auto it = std::prev(state->entries.end());
            it->request = request;
            // The new thread may be done before this assignment is. It needs the mutex to mark its
            // entry, and Start holds that until the entry is complete.
            it->thread = std::thread([shared = state, it, request] {
                Run(*request);
                {
                    std::lock_guard inner(shared->mutex);
                    it->finished = true;
                    it->request.reset();
                }
                shared->changed.notify_all();
            });
            // The watchdog starts with the first request and then serves all later ones.
            if (!watchdog.joinable()) watchdog = std::thread([shared = state] { Watch(*shared); });
        }
        // The watchdog may be asleep until a later deadline than the new one, so it has to look at
        // the list again.
        state->changed.notify_all();
    }

    // Sleeps until the nearest deadline, or until notified when there is none, and then goes
    // through the whole list again. As every round works the wait out afresh, an early wake-up
    // does no harm.
    static void Watch(State& st) {
        std::unique_lock lock(st.mutex);
        while (!st.stopping) {
            const auto now = Steady::now();
            std::optional<Steady::time_point> next;
            for (auto& e : st.entries) {
                if (e.finished || !e.request) continue;
                HttpRequest& r = *e.request;
                bool ended = false;
                {
                    std::lock_guard inner(r.mutex_);
                    // Copied out in its own block because Expire and StopExchange lock the same
                    // mutex, which is not recursive.
                    ended = r.claimed_;
                }
                if (!ended && r.hasDeadline_) {
                    if (now >= r.deadline_) {
                        r.Expire(now);
                        ended = true;
                    } else if (!next || r.deadline_ < *next) {
                        next = r.deadline_;
                    }
                }
                if (ended) {
                    // Ended by Abort or the deadline while its exchange still runs: a stop that came
                    // before the socket was open did nothing, so stop again a little later.
                    StopExchange(r);
                    // With an ended request in the list the next round comes after 50 ms at the
                    // latest, until its thread reports that it is finished.
                    auto soon = now + std::chrono::milliseconds(50);
                    if (!next || soon < *next) next = soon;
                }
            }
            if (next) {
                st.changed.wait_until(lock, *next);
            } else {
                st.changed.wait(lock);
            }
        }
    }

    static void Run(HttpRequest& request);
};

// Carries out one exchange on the request's own thread. Each way out claims a result, except the
// early return for a request that is already claimed; without that the caller would wait for an
// answer that never comes.
void HttpWorkers::Run(HttpRequest& request) {
    HttpResult result;
    try {
        const HttpRequestOptions& o = request.options_;
        const auto parts = ParseUrl(o.url);  // checked before the thread started
        if (!parts) {
            request.Claim(Failure(HttpState::Other, "bad URL"));
            return;
        }
        std::unique_ptr<httplib::ClientImpl> owned;
        if (parts->scheme == "https") {
            owned = std::make_unique<httplib::SSLClient>(parts->host, parts->port);
        } else {
            owned = std::make_unique<httplib::ClientImpl>(parts->host, parts->port);
        }
        httplib::ClientImpl& client = *owned;
        if (!client.is_valid()) {
            request.Claim(Failure(HttpState::Other, "cannot set up a " + parts->scheme + " client"));
            return;
        }
        // The watchdog ends the request at its deadline; the socket limits sit a little beyond it.
        double socketLimit = request.hasDeadline_ ? o.timeoutSeconds + 1.0 : 60.0;
        // A timeout of 10 s sets all socket limits to 11 s, so the watchdog ends the request
        // first. Without a deadline connecting may take 30 s, and a read or write 60 s.
        auto [sec, usec] = SplitSeconds(request.hasDeadline_ ? socketLimit : 30.0);
        client.set_connection_timeout(sec, usec);
        std::tie(sec, usec) = SplitSeconds(socketLimit);
        client.set_read_timeout(sec, usec);
        client.set_write_timeout(sec, usec);
        // The client serves this one request, so there is no later use for an open connection.
        client.set_keep_alive(false);
        client.set_follow_location(true);

        httplib::Request req;
        req.method = o.method;
        req.path = parts->target;
        for (const auto& [k, v] : o.headers) req.headers.emplace(k, v);
        // A body set on a GET is not sent. For a POST, a Content-Type among the caller's headers
        // wins over contentType.
        if (o.method == "POST") {
            req.body = o.body;
            if (!req.has_header("Content-Type"))
                req.headers.emplace("Content-Type",
                                    o.contentType.empty() ? "application/octet-stream" : o.contentType);
        }
        std::string body;
        bool tooLarge = false;
        auto ended = [&request] {
            std::lock_guard lock(request.mutex_);
            return request.claimed_;
        };
        // Gathers the reply and stops the exchange by returning false. The size is tested before
        // the append: with a limit of 100 and 90 bytes held, 10 more fit and 11 do not.
        req.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
            if (body.size() + length > o.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return !ended();
        };
        // Gives the exchange another place to notice that the request was claimed, apart from the
        // arrival of body data.
        req.progress = [&](uint64_t, uint64_t) { return !ended(); };

        {
            std::lock_guard lock(request.mutex_);
            // The test and the setting of client_ share one lock. An Abort is therefore either
            // seen here, or comes later and finds the client to stop.
            if (request.claimed_) return;  // aborted before it began
            request.client_ = &client;
        }
        httplib::Response res;
        httplib::Error error = httplib::Error::Success;
        bool ok = client.send(req, res, error);
        {
            std::lock_guard lock(request.mutex_);
            // From here on StopExchange finds no client, so it cannot touch the local one after it
            // is destroyed.
            request.client_ = nullptr;
        }

        const std::string where = parts->host + ":" + std::to_string(parts->port);
        if (ok) {
            // Finished means that a reply arrived, whatever its status: a 404 ends here too.
            result.state = HttpState::Finished;
            result.statusCode = res.status;
            result.body = std::move(body);
            for (const auto& [k, v] : res.headers) result.headers.emplace_back(k, v);
        } else if (tooLarge) {
            // Tested ahead of the error code, because the client reports a receiver that returned
            // false merely as cancelled.
            result =
                Failure(HttpState::Other, "reply larger than " + std::to_string(o.maxBodyBytes) + " bytes");
        } else {
            switch (error) {
                case httplib::Error::Connection:
                    result = Failure(HttpState::ConnectionError, "cannot connect to " + where);
                    break;
                case httplib::Error::ConnectionTimeout:
                    // Without a deadline, this is how a connect that goes beyond the 30 s limit
                    // ends.
                    result = Failure(HttpState::Timeout, "connecting to " + where + " timed out");
                    break;
                case httplib::Error::Read:
                    result = Failure(HttpState::ConnectionError,
                                     "the connection to " + where + " broke before the reply");
                    break;
                case httplib::Error::Write:
                    result = Failure(HttpState::ConnectionError,
                                     "the connection to " + where + " broke while sending");
                    break;
                case httplib::Error::SSLConnection:
                case httplib::Error::SSLLoadingCerts:
                case httplib::Error::SSLServerVerification:
                    result =
                        Failure(HttpState::ConnectionError, "secure connection to " + where + " failed (" +
                                                                httplib::to_string(error) + ")");
                    break;
                case httplib::Error::Canceled:
                    // When ended() stopped the exchange the request is already claimed, so Claim
                    // drops this result.
                    result = Failure(HttpState::Other, "aborted");
                    break;
                default:
                    result = Failure(HttpState::Other,
                                     "request to " + where + " failed (" + httplib::to_string(error) + ")");
                    break;
            }
        }
    } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the whole program, so it becomes a
        // result instead.
        result = Failure(HttpState::Other, std::string("request failed: ") + e.what());
    } catch (...) {
        result = Failure(HttpState::Other, "request failed");
    }
    request.Claim(std::move(result));
}

// ---------------------------------------------------------------- the request

HttpRequest::HttpRequest(HttpRequestOptions options) : options_(std::move(options)) {}

HttpRequest::~HttpRequest() = default;

// Settles the request exactly once and returns true only to the caller that did so. Run, Expire
// and Abort may race here from three threads; the losers' results are dropped. The lock covers
// just the flag, and the posting happens after it is released.
bool HttpRequest::Claim(HttpResult result) {
    {
        std::lock_guard lock(mutex_);
        if (claimed_) return false;
        claimed_ = true;
    }
    auto self = self_.lock();
    if (self && queue_) {
        // The posted closure owns the request, so it lives until delivery even if the caller has
        // dropped its pointer.
        queue_->Post(ticket_, [self, r = std::move(result)]() mutable { self->Deliver(std::move(r)); });
    } else if (queue_) {
        // The request has no owner left to deliver to, so its ticket goes to Forget instead of
        // Post.
        queue_->Forget(ticket_);
    }
    return true;
}

// Stores the result before running the completion, so that the completion finds the request done.
void HttpRequest::Deliver(HttpResult result) {
    done_ = true;
    result_ = std::move(result);
    const auto elapsed = std::chrono::duration<double>(Steady::now() - started_).count();
    if (result_.state == HttpState::Finished) {
        engine::Log::Debug("HTTP {} {}: {} ({} bytes, {:.3f} s)", options_.method, ForLog(options_.url),
                           result_.statusCode, result_.body.size(), elapsed);
    } else {
        engine::Log::Warn("HTTP {} {}: {} ({}) after {:.3f} s", options_.method, ForLog(options_.url),
                          ToString(result_.state), result_.error, elapsed);
    }
    // Moved into a local so that it runs once at most and whatever it captured is freed on return,
    // even if that is this request.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(result_);
}

// Called by the watchdog with the workers' mutex held, so nothing in here may take that mutex
// again.
void HttpRequest::Expire(Steady::time_point) {
    if (Claim(Failure(HttpState::Timeout,
                      fmt::format("no complete reply within {:g} s", options_.timeoutSeconds)))) {
        HttpWorkers::StopExchange(*this);
    }
}

// Does nothing once a result has been claimed. Otherwise the completion still runs, with "aborted"
// as its error, and the notify has the watchdog look at the request again in case this stop came
// too early.
void HttpRequest::Abort() {
    if (Claim(Failure(HttpState::Other, "aborted"))) {
        HttpWorkers::StopExchange(*this);
        HttpWorkers::Notify();
    }
}

// ---------------------------------------------------------------- the client

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestOptions options, HttpCompletion completion) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(options)));
    // Has to be set before anything can call Claim, which finds the owner through it.
    request->self_ = request;
    request->completion_ = std::move(completion);
    request->started_ = Steady::now();
    HttpRequestOptions& o = request->options_;

    if (!engine::World::HasCurrent()) {
        engine::Log::Error("HTTP {} {}: no World is running", o.method, ForLog(o.url));
        // Without a World there is no queue to post to, so the completion runs right here, before
        // Send has returned the request.
        request->Deliver(Failure(HttpState::Other, "no World is running"));
        return request;
    }
    // Kept in the request, so the answer goes to the World that was current at the time of
    // sending, even if another one is current later.
    request->queue_ = engine::World::Current().mainThreadShared();
    // Taken before the checks below, so that a refused request is answered through the queue as
    // well.
    request->ticket_ = request->queue_->Expect();
    // The comparison is exact: "get" in lower case is refused.
    if (o.method != "GET" && o.method != "POST") {
        request->Claim(Failure(HttpState::Other, "unsupported method '" + o.method + "'"));
        return request;
    }
    if (!ParseUrl(o.url)) {
        request->Claim(Failure(HttpState::Other, "bad URL"));
        return request;
    }
    // Zero or a negative timeout means no deadline. Otherwise the time runs from the call to Send
    // and covers the connect, the sending and the whole reply.
    if (o.timeoutSeconds > 0) {
        request->hasDeadline_ = true;
        request->deadline_ = request->started_ + std::chrono::duration_cast<Steady::duration>(
                                                     std::chrono::duration<double>(o.timeoutSeconds));
    }
    engine::Log::Debug("HTTP {} {}", o.method, ForLog(o.url));
    HttpWorkers::Get().Start(request);
    return request;
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, const FormFields& fields,
                                              double timeoutSeconds, HttpCompletion completion) {
    HttpRequestOptions o;
    o.method = "POST";
    o.url = std::move(url);
    o.body = FormEncode(fields);
    o.contentType = "application/x-www-form-urlencoded";
    o.timeoutSeconds = timeoutSeconds;
    return Send(std::move(o), std::move(completion));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpCompletion completion,
                                             double timeoutSeconds) {
    HttpRequestOptions o;
    o.url = std::move(url);
    o.timeoutSeconds = timeoutSeconds;
    return Send(std::move(o), std::move(completion));
}

// Counts threads, not open answers: a request that was aborted or timed out still counts until its
// exchange has wound down.
int HttpClient::threadsRunning() {
    auto& st = *HttpWorkers::Get().state;
    std::lock_guard lock(st.mutex);
    return static_cast<int>(
        std::count_if(st.entries.begin(), st.entries.end(), [](const auto& e) { return !e.finished; }));
}

// Waits on the tickets in the current World's queue, so on answers and not on threads.
bool HttpClient::WaitForReplies(double maxSeconds) {
    if (!engine::World::HasCurrent()) return true;
    return engine::World::Current().mainThread().WaitForOutstanding(maxSeconds);
}

// Waits for the threads to end and returns false if the time runs out. True does not mean that the
// completions have run, since those are posted to the main thread's queue.
bool HttpClient::WaitIdle(double seconds) {
    auto& st = *HttpWorkers::Get().state;
    std::unique_lock lock(st.mutex);
    return st.changed.wait_for(lock, std::chrono::duration<double>(seconds),
                               [&st] { return st.AllFinished(); });
}

}  // namespace platform
