// The HTTP client against a real server on 127.0.0.1: every end state, overlapping requests, abort,
// and a World that goes away before the reply.
#include "platform/Http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "http_test_server.h"

namespace platform {
namespace {

using platformtest::StepUntil;
using platformtest::TestServer;

// What a completion saw, and where it ran.
struct Seen {
    int calls = 0;
    HttpResult result;
    bool onMainThread = false;
    bool inFrame = false;
    int64_t frame = -1;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "yes");
            res.set_content("hello", "text/plain");
        });
        server.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        server.server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\0\x01\xff", 3), "application/octet-stream");
        });
        server.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server.server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            server.Hold();
            res.set_content("late", "text/plain");
        });
        // Answers after the given number of milliseconds.
        server.server.Get("/after", [](const httplib::Request& req, httplib::Response& res) {
            const int ms = std::stoi(req.get_param_value("ms"));
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            res.set_content(std::to_string(ms), "text/plain");
        });
        // Answers only once two requests are inside it at the same time.
        server.server.Get("/meet", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(meetMutex);
            ++meetCount;
            meetCv.notify_all();
            bool met = meetCv.wait_for(lock, std::chrono::seconds(3), [this] { return meetCount >= 2; });
            res.set_content(met ? "met" : "alone", "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }

    HttpCompletion Record(Seen& seen) {
        return [this, &seen](const HttpResult& r) {
            ++seen.calls;
            seen.result = r;
            seen.onMainThread = std::this_thread::get_id() == mainThread;
            seen.inFrame = world.inFrame();
            seen.frame = engine::Time::frameCount();
        };
    }

    std::thread::id mainThread = std::this_thread::get_id();
    engine::World world;
    TestServer server;
    std::mutex meetMutex;
    std::condition_variable meetCv;
    int meetCount = 0;
};

TEST_F(HttpTest, RepliesOfAnyStatusFinish) {
    struct Case {
        const char* path;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"/ok", 200, "hello"}, {"/fail", 500, "boom"}, {"/bytes", 200, std::string("\0\x01\xff", 3)}};
    for (const auto& c : cases) {
        Seen seen;
        auto req = HttpClient::Get(server.Url(c.path), Record(seen), 5);
        EXPECT_FALSE(req->isDone());
        ASSERT_TRUE(StepUntil(world, [&] { return req->isDone(); })) << c.path;
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.result.state, HttpState::Finished) << c.path << ": " << seen.result.error;
        EXPECT_EQ(seen.result.statusCode, c.status);
        EXPECT_EQ(seen.result.body, c.body);
        EXPECT_TRUE(seen.result.error.empty());
        EXPECT_EQ(seen.result.succeeded(), c.status == 200);
        EXPECT_TRUE(seen.onMainThread);
        EXPECT_TRUE(seen.inFrame);
        EXPECT_EQ(req->result().body, c.body);
    }
}

TEST_F(HttpTest, ReplyHeadersAreKept) {
    Seen seen;
    auto req = HttpClient::Get(server.Url("/ok"), Record(seen), 5);
    ASSERT_TRUE(StepUntil(world, [&] { return req->isDone(); }));
    EXPECT_EQ(seen.result.Header("x-test").value_or(""), "yes");
    EXPECT_FALSE(seen.result.Header("X-Missing").has_value());
}

TEST_F(HttpTest, PostSendsTheFieldsFormEncoded) {
    Seen seen;
    auto req =
        HttpClient::Post(server.Url("/echo"), {{"data", "a b+c/\xC3\xA9"}, {"k", "v"}}, 5, Record(seen));
    ASSERT_TRUE(StepUntil(world, [&] { return req->isDone(); }));
    ASSERT_EQ(seen.result.state, HttpState::Finished) << seen.result.error;
    EXPECT_EQ(seen.result.body, "application/x-www-form-urlencoded|data=a%20b%2bc%2f%c3%a9&k=v");
}

TEST_F(HttpTest, RefusedConnectionIsAConnectionError) {
    // A socket that is bound but never listens: the port is ours and every connect is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const int port = ntohs(addr.sin_port);

    Seen seen;
    auto req =
        HttpClient::Post("http://127.0.0.1:" + std::to_string(port) + "/x", {{"a", "b"}}, 5, Record(seen));
    ASSERT_TRUE(StepUntil(world, [&] { return req->isDone(); }));
    ::close(fd);
    EXPECT_EQ(seen.result.state, HttpState::ConnectionError);
    EXPECT_NE(seen.result.error.find("cannot connect"), std::string::npos) << seen.result.error;
    EXPECT_EQ(seen.result.statusCode, 0);
    EXPECT_TRUE(seen.onMainThread);
}

TEST_F(HttpTest, HttpsToAPlainServerIsAConnectionError) {
    Seen seen;
    auto req = HttpClient::Get("https://127.0.0.1:" + std::to_string(server.port) + "/ok", Record(seen), 5);
    ASSERT_TRUE(StepUntil(world, [&] { return req->isDone(); }));
    EXPECT_EQ(seen.result.state, HttpState::ConnectionError) << seen.result.error;
}

TEST_F(HttpTest, SlowReplyTimesOut) {
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    auto req = HttpClient::Get(server.Url("/hold"), Record(seen), 0.4);
    ASSERT_TRUE(StepUntil(world, [&] { return req->isDone(); }));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(seen.result.state, HttpState::Timeout) << seen.result.error;
    // Not before the time-out; the reply held by the server (until the test releases it) never
    // came, so the time-out ended it, however busy the machine.
    EXPECT_GE(took, 0.4);
    EXPECT_TRUE(seen.inFrame);
    // The late reply changes nothing.
    server.Release();
    EXPECT_TRUE(HttpClient::WaitIdle(30));
    world.StepFrames(2);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.result.state, HttpState::Timeout);
}

TEST_F(HttpTest, OverlappingRequestsCompleteInTheFrameTheirReplyArrives) {
    Seen a, b, c;
    auto ra = HttpClient::Get(server.Url("/meet"), Record(a), 5);
    auto rb = HttpClient::Get(server.Url("/meet"), Record(b), 5);
    auto rc = HttpClient::Post(server.Url("/echo"), {{"n", "1"}}, 5, Record(c));
    auto allDone = [&] { return ra->isDone() && rb->isDone() && rc->isDone(); };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!allDone() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // What waits in the queue before a frame runs within that frame.
        const size_t waiting = world.mainThread().pending();
        const int before = a.calls + b.calls + c.calls;
        world.Step(1.0 / 30);
        EXPECT_GE(static_cast<size_t>(a.calls + b.calls + c.calls - before), waiting);
    }
    ASSERT_TRUE(allDone());
    for (Seen* s : {&a, &b, &c}) {
        EXPECT_EQ(s->calls, 1);
        EXPECT_EQ(s->result.state, HttpState::Finished) << s->result.error;
        EXPECT_TRUE(s->onMainThread);
        EXPECT_TRUE(s->inFrame);
    }
    // Both "/meet" requests were inside the server at once.
    EXPECT_EQ(a.result.body, "met");
    EXPECT_EQ(b.result.body, "met");
    EXPECT_EQ(c.result.body, "application/x-www-form-urlencoded|n=1");
}

// A runner that waits for the replies between frames reaches every completion in the frame after
// the one that sent its request, and the completions of one frame in the order of the requests,
// whichever reply came first.
TEST_F(HttpTest, WaitingForRepliesFixesTheFrameAndOrderOfCompletions) {
    std::vector<std::string> order;
    std::vector<int64_t> frames;
    auto note = [&](std::string what) {
        return [&, what](const HttpResult& r) {
            order.push_back(what + ":" + (r.succeeded() ? r.body : std::string(ToString(r.state))));
            frames.push_back(engine::Time::frameCount());
            if (what == "slow")  // a completion that sends the next request
                HttpClient::Get(server.Url("/after?ms=1"), [&](const HttpResult&) {
                    order.push_back("chained");
                    frames.push_back(engine::Time::frameCount());
                }, 5);
        };
    };
    world.Step(1.0 / 30);
    HttpClient::Get(server.Url("/after?ms=150"), note("slow"), 5);
    HttpClient::Get(server.Url("/after?ms=1"), note("quick"), 5);
    HttpClient::Get("http://127.0.0.1:1/refused", note("refused"), 5);
    // The slow one is still out; the refused and the quick one may already have settled (a loaded
    // machine need not come back here within their milliseconds).
    EXPECT_GE(world.mainThread().outstanding(), 1u);
    EXPECT_LE(world.mainThread().outstanding(), 3u);
    ASSERT_TRUE(HttpClient::WaitForReplies(10));
    EXPECT_EQ(world.mainThread().outstanding(), 0u);
    world.Step(1.0 / 30);
    ASSERT_TRUE(HttpClient::WaitForReplies(10));
    world.Step(1.0 / 30);
    EXPECT_EQ(order, (std::vector<std::string>{"slow:150", "quick:1", "refused:ConnectionError", "chained"}));
    EXPECT_EQ(frames, (std::vector<int64_t>{2, 2, 2, 3}));

    // A reply that does not come within the wait is reported, and an abort settles it.
    auto held = HttpClient::Get(server.Url("/hold"), [](const HttpResult&) {}, 10);
    EXPECT_FALSE(HttpClient::WaitForReplies(0.05));
    held->Abort();
    EXPECT_TRUE(HttpClient::WaitForReplies(1));
    server.Release();
}

// A deterministic run holds completions to frames: a request made in a frame completes in the next
// one even when its reply is back before the frame ends, one made between frames completes in the
// next frame however slow its reply, and one made by a completion in the frame after that; no
// wait between frames is needed.
TEST(HttpHeldToFrames, EachCompletionLandsInTheFrameAfterItsRequest) {
    TestServer server;
    server.server.Get("/after", [](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
        res.set_content(req.get_param_value("ms"), "text/plain");
    });
    ASSERT_TRUE(server.Start());
    engine::WorldOptions options;
    options.holdWorkToFramesSeconds = 10;
    engine::World world(options);

    std::vector<std::pair<std::string, int64_t>> seen;
    auto note = [&seen](std::string what) {
        return [&seen, what](const HttpResult& r) {
            seen.emplace_back(what + ":" + r.body, engine::Time::frameCount());
        };
    };
    // Sends a quick request in its Update, then lingers until the reply is in the queue.
    struct Sender : engine::Behaviour {
        std::function<void()> send;
        void Update() override {
            if (!send) return;
            send();
            send = nullptr;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (engine::World::Current().mainThread().outstanding() > 0 &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    auto* sender = engine::GameObject::Create("sender")->AddComponent<Sender>();
    world.Step(1.0 / 30);  // frame 1: the sender starts
    sender->send = [&] { HttpClient::Get(server.Url("/after?ms=1"), note("in-frame"), 5); };
    world.Step(1.0 / 30);  // frame 2: sent, and back before the frame's drain
    EXPECT_TRUE(seen.empty());
    HttpClient::Get(
        server.Url("/after?ms=200"),
        [&](const HttpResult& r) {
            note("between")(r);
            HttpClient::Get(server.Url("/after?ms=1"), note("chained"), 5);
        },
        5);
    world.Step(1.0 / 30);  // frame 3
    world.Step(1.0 / 30);  // frame 4
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int64_t>>{
                        {"in-frame:1", 3}, {"between:200", 3}, {"chained:1", 4}}));
}

TEST_F(HttpTest, AbortReportsOtherOnce) {
    Seen seen;
    auto req = HttpClient::Get(server.Url("/hold"), Record(seen), 5);
    world.StepFrames(2);
    req->Abort();
    EXPECT_FALSE(req->isDone());  // the completion runs from the queue, not inside Abort
    world.Step(1.0 / 30);
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(seen.result.state, HttpState::Other);
    EXPECT_EQ(seen.result.error, "aborted");
    server.Release();
    EXPECT_TRUE(HttpClient::WaitIdle(30));
    req->Abort();
    world.StepFrames(2);
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(HttpTest, BadAddressesEndAsOtherThroughTheQueue) {
    for (const char* url :
         {"ftp://127.0.0.1/x", "http://", "http://host:99999/", "not a url", "http://a b/"}) {
        Seen seen;
        auto req = HttpClient::Get(url, Record(seen));
        EXPECT_EQ(seen.calls, 0) << url;
        world.Step(1.0 / 30);
        ASSERT_TRUE(req->isDone()) << url;
        EXPECT_EQ(seen.result.state, HttpState::Other) << url;
        EXPECT_TRUE(seen.inFrame);
    }
}

TEST(HttpUrl, Parses) {
    struct Case {
        const char* url;
        bool ok;
        const char* scheme;
        const char* host;
        int port;
        const char* target;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/Login", true, "http", "127.0.0.1", 8080, "/Login"},
        {"HTTP://example.org", true, "http", "example.org", 80, "/"},
        {"https://example.org/a/b?x=1#frag", true, "https", "example.org", 443, "/a/b?x=1"},
        {"http://example.org?x=1", true, "http", "example.org", 80, "/?x=1"},
        {"http://[::1]:9000/p", true, "http", "::1", 9000, "/p"},
        {"http://user@example.org/", false, "", "", 0, ""},
        {"http://example.org:0/", false, "", "", 0, ""},
        {"http://example.org:/", false, "", "", 0, ""},
        {"http://exa mple.org/", false, "", "", 0, ""},
        {"http://[::1/", false, "", "", 0, ""},
        {"mailto:someone@example.org", false, "", "", 0, ""},
        {"", false, "", "", 0, ""},
    };
    for (const auto& c : cases) {
        auto parts = ParseUrl(c.url);
        ASSERT_EQ(parts.has_value(), c.ok) << c.url;
        if (!parts) continue;
        EXPECT_EQ(parts->scheme, c.scheme) << c.url;
        EXPECT_EQ(parts->host, c.host) << c.url;
        EXPECT_EQ(parts->port, c.port) << c.url;
        EXPECT_EQ(parts->target, c.target) << c.url;
    }
}

// A World that goes away before the reply: nothing runs, nothing crashes, the thread ends.
TEST(HttpLifetime, WorldGoneBeforeTheReply) {
    TestServer server;
    server.server.Get("/hold", [&server](const httplib::Request&, httplib::Response& res) {
        server.Hold();
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    auto calls = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<HttpRequest> req;
    {
        engine::World world;
        req = HttpClient::Get(
            server.Url("/hold"), [calls](const HttpResult&) { ++*calls; }, 5);
        world.StepFrames(2);
    }
    server.Release();
    EXPECT_TRUE(HttpClient::WaitIdle(30));
    EXPECT_EQ(*calls, 0);
    EXPECT_FALSE(req->isDone());
}

// A routine can wait for a request.
class Fetcher : public engine::Behaviour {
public:
    std::string url;
    std::string got;
    void Start() override { StartCoroutine(Run()); }
    engine::Routine Run() {
        auto req = HttpClient::Get(url, nullptr, 5);
        co_await *req;
        got = req->result().body;
    }
};

TEST_F(HttpTest, ARoutineAwaitsARequest) {
    auto* go = engine::GameObject::Create("fetcher");
    auto* f = go->AddComponent<Fetcher>();
    f->url = server.Url("/ok");
    ASSERT_TRUE(StepUntil(world, [&] { return !f->got.empty(); }));
    EXPECT_EQ(f->got, "hello");
}

}  // namespace
}  // namespace platform
