// Bundle files (writer and reader, corrupt input) and the bundle cache against a loopback server.
#include <gtest/gtest.h>


#include <atomic>
#include <fstream>
#include <random>

#include "engine/tests/TempFolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "http_test_server.h"
#include "platform/AssetBundle.h"
#include "platform/AssetBundleCache.h"
#include "platform/Digest.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platformtest::StepUntil;
using platformtest::TestServer;

// Four entries that each exercise something different: a config text the caller can vary, a long
// run that compresses well, raw bytes and an empty asset. Later tests rely on the lengths: the
// default config text has 12 characters and "en-GUI" has 2000 + 3 = 2003.
Bytes SampleBundle(const std::string& otherText = "{\"cfgVer\":3}") {
    AssetBundleWriter w;
    EXPECT_TRUE(w.Add("Config/Other.txt", otherText));
    EXPECT_TRUE(w.Add("en-GUI", std::string(2000, 'x') + "=y\n"));         // compresses
    // The explicit length 3 keeps the leading zero byte, at which a plain literal would end.
    EXPECT_TRUE(w.Add("raw.bytes", std::string("\0\x01\xff", 3), false));  // stored
    EXPECT_TRUE(w.Add("empty.txt", ""));
    return w.Finish();
}

TEST(AssetBundleFile, RoundTripsAndFindsAssetsByName) {
    Bytes bytes = SampleBundle();
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(bytes, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"Config/Other.txt", "en-GUI", "raw.bytes", "empty.txt"}));
    const std::pair<const char*, std::string> lookups[] = {
        {"Config/Other.txt", "{\"cfgVer\":3}"},  // exact
        {"config/other.TXT", "{\"cfgVer\":3}"},  // ignoring case
        {"Other", "{\"cfgVer\":3}"},             // last segment without extension
        {"en-GUI", std::string(2000, 'x') + "=y\n"},
        {"raw", std::string("\0\x01\xff", 3)},
        {"empty", ""},
    };
    for (const auto& [name, text] : lookups) {
        auto got = bundle->LoadAsset(name);
        ASSERT_TRUE(got.has_value()) << name;
        EXPECT_EQ(*got, text) << name;
    }
    // The capture has to exist before the failing lookup, or the message would be gone by the time
    // it is searched.
    engine::LogCapture cap;
    EXPECT_FALSE(bundle->LoadAsset("Chapter").has_value());
    EXPECT_TRUE(cap.Contains("no asset 'Chapter'"));
    // The compressible asset really went in as LZ4.
    EXPECT_LT(bytes.size(), 1000u);
}

TEST(AssetBundleFile, WriterRefusesBadNames) {
    AssetBundleWriter w;
    EXPECT_TRUE(w.Add("a", "1"));
    EXPECT_FALSE(w.Add("a", "2"));
    EXPECT_FALSE(w.Add("", "3"));
    // One character past the longest name allowed. The count below shows that the three refused
    // calls left nothing behind.
    EXPECT_FALSE(w.Add(std::string(kBundleMaxNameLength + 1, 'n'), "4"));
    EXPECT_EQ(w.count(), 1u);
}

// A header and one stored entry, byte by byte, so each case can break one field.
Bytes Handmade(std::uint16_t version, std::uint16_t flags, std::uint32_t count, std::uint16_t nameLength,
               std::uint8_t encoding, std::uint32_t stored, std::uint32_t original, std::string data) {
    // The header takes 12 bytes: 4 of magic, 2 of version, 2 of flags and 4 of entry count. The
    // entry follows with name length, name, encoding, stored size, original size and data. Numbers
    // are written low byte first, so version 1 becomes 01 00.
    Bytes b = {'T', 'V', 'K', 'B'};
    auto u16 = [&](std::uint16_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    auto u32 = [&](std::uint32_t v) {
        b.insert(b.end(),
                 {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
    };
    u16(version);
    u16(flags);
    u32(count);
    u16(nameLength);
    // The name is "ab" whatever `nameLength` says, so a value other than 2 makes the length field
    // disagree with the bytes behind it.
    b.insert(b.end(), {'a', 'b'});
    b.push_back(encoding);
    u32(stored);
    u32(original);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(AssetBundleFile, CorruptBytesAreErrors) {
    // Proves that the unbroken form loads. Without it, a mistake in Handmade would make the cases
    // below pass for the wrong reason.
    ASSERT_TRUE(AssetBundle::LoadFromMemory(Handmade(1, 0, 1, 2, 0, 3, 3, "abc")));  // the good one
    // The header announces two entries while Handmade writes one. The bytes from offset 12 on are
    // that entry without the header, and appending them makes the count true, which leaves the
    // repeated name as the only fault.
    Bytes twice = Handmade(1, 0, 2, 2, 0, 1, 1, "x");
    Bytes second(twice.begin() + 12, twice.end());
    twice.insert(twice.end(), second.begin(), second.end());  // the same name twice
    Bytes stray = Handmade(1, 0, 1, 2, 0, 3, 3, "abc");
    stray.push_back(0);
    // Apart from the hand-typed headers and the last two, each case changes the good file in one
    // respect. That file is 28 bytes long, so a name length of 500 or a stored size of 0x7fffffff
    // points far beyond its end.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"wrong magic", Bytes{'T', 'V', 'K', 'X', 1, 0, 0, 0, 0, 0, 0, 0}},
        {"short header", Bytes{'T', 'V', 'K', 'B', 1, 0}},
        {"future version", Handmade(2, 0, 1, 2, 0, 3, 3, "abc")},
        {"unknown flags", Handmade(1, 4, 1, 2, 0, 3, 3, "abc")},
        {"count beyond the file", Handmade(1, 0, 0xffffffffu, 2, 0, 3, 3, "abc")},
        {"name past the end", Handmade(1, 0, 1, 500, 0, 3, 3, "abc")},
        {"empty name", Handmade(1, 0, 1, 0, 0, 3, 3, "abc")},
        {"data past the end", Handmade(1, 0, 1, 2, 0, 0x7fffffffu, 3, "abc")},
        {"stored sizes differ", Handmade(1, 0, 1, 2, 0, 3, 4, "abc")},
        {"unknown encoding", Handmade(1, 0, 1, 2, 9, 3, 3, "abc")},
        {"LZ4 garbage", Handmade(1, 0, 1, 2, 1, 3, 100, "\xff\xff\xff")},
        {"LZ4 with an absurd size", Handmade(1, 0, 1, 2, 1, 3, 0xffffffffu, "abc")},
        {"duplicate names", twice},
        {"stray bytes", stray},
    };
    for (const auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, &error)) << what;
        // A refusal must also explain itself, so an empty error text counts as a failure here.
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST(AssetBundleFile, EntriesPastTheSizeLimitsAreRefusedBeforeTheyAreDecoded) {
    // One byte more than an entry may hold. The cases that need an entry of exactly the limit drop
    // that byte with substr(1).
    const std::string zeros(kBundleMaxEntrySize + 1, '\0');  // a few kilobytes once compressed
    const auto one = [](std::string name, std::string_view data, bool compress) {
        AssetBundleWriter w;
        EXPECT_TRUE(w.Add(std::move(name), data, compress));
        return w.Finish();
    };
    AssetBundleWriter together;  // each entry within the limit, all of them past the total
    // The `<=` adds one entry more than fits. If the total were four times the entry limit, i
    // would run from 0 to 4 and five full entries would be written.
    for (std::size_t i = 0; i * kBundleMaxEntrySize <= kBundleMaxDecodedSize; ++i)
        EXPECT_TRUE(together.Add("part" + std::to_string(i), std::string_view(zeros).substr(1)));
    // The third case claims 480 MiB of decoded data from 3 stored bytes that are not a valid
    // stream for it, so it checks that the declared size is judged first.
    const std::pair<const char*, Bytes> cases[] = {
        {"an LZ4 entry past the limit", one("Other", zeros, true)},
        {"a stored entry past the limit", one("Other", zeros, false)},
        {"an entry that only declares a huge size", Handmade(1, 0, 1, 2, 1, 3, 480u << 20, "abc")},
        {"entries past the total", together.Finish()},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, &error));
        // The message must quote one of the two limits. A general decode error would also refuse
        // the bundle, but would not show that the size check caught it.
        EXPECT_TRUE(error.find(std::to_string(kBundleMaxEntrySize)) != std::string::npos ||
                    error.find(std::to_string(kBundleMaxDecodedSize)) != std::string::npos)
            << error;
    }
    // Shows why the file size can't stand in for the check: the first case is under 64 KiB on disk
    // and past the limit once decoded.
    EXPECT_LT(cases[0].second.size(), 64u * 1024) << "a small file";

    // The other side of the boundary: an entry of exactly the maximum size still loads and comes
    // back whole.
    const auto atTheLimit =
        AssetBundle::LoadFromMemory(one("Other", std::string_view(zeros).substr(1), true));
    ASSERT_TRUE(atTheLimit);
    EXPECT_EQ(atTheLimit->LoadAsset("Other")->size(), kBundleMaxEntrySize);
}

TEST(AssetBundleFile, TruncatedOrFlippedBytesNeverCrash) {
    const Bytes good = SampleBundle();
    engine::Log::SetConsole(false);  // thousands of expected decode warnings
    // Tries each proper prefix, from no bytes to all but the last. The full length is left out
    // because that one is valid.
    for (size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(AssetBundle::LoadFromMemory(cut)) << n;
    }
    // The fixed seed repeats the same 2000 damaged files on each run, so a failure can be
    // reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        Bytes bad = good;
        // The mask lies between 1 and 255 and is never 0, so each flip really alters the byte it
        // hits.
        for (int k = 0; k < 3; ++k) bad[rng() % bad.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
        auto bundle = AssetBundle::LoadFromMemory(bad);  // may or may not parse; must not crash
        if (bundle) (void)bundle->GetAllAssetNames();
    }
    // The console switch is not tied to this test's scope, so it must be turned on again for the
    // tests that follow.
    engine::Log::SetConsole(true);
}

TEST(AssetBundleFile, AsyncLoadsFinishOnALaterFrame) {
    engine::World world;
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    ASSERT_TRUE(bundle);
    auto found = bundle->LoadAssetAsync("Other");
    auto missing = bundle->LoadAssetAsync("Nope");
    int callbacks = 0;
    // Setting the callback after the request was made is early enough, since the result arrives
    // only with the Step below.
    found->completed = [&](AssetLoadRequest& r) {
        ++callbacks;
        EXPECT_TRUE(r.isDone());
    };
    // Even though the bundle is already in memory, the request must not be done before a frame has
    // passed.
    EXPECT_FALSE(found->isDone());
    world.Step(1.0 / 30);
    ASSERT_TRUE(found->isDone());
    EXPECT_TRUE(found->found());
    EXPECT_EQ(found->text(), "{\"cfgVer\":3}");
    EXPECT_EQ(callbacks, 1);
    ASSERT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->found());
    EXPECT_FALSE(missing->error().empty());

    // Unloading ends pending loads without an asset; texts handed out before stay.
    auto text = bundle->LoadAsset("Other");
    // Started after the last Step, so it is still open when Unload runs. The next Step then has to
    // finish it without an asset instead of leaving the waiter hanging.
    auto pending = bundle->LoadAssetAsync("Other");
    bundle->Unload(true);
    world.Step(1.0 / 30);
    ASSERT_TRUE(pending->isDone());
    EXPECT_FALSE(pending->found());
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    EXPECT_FALSE(bundle->LoadAsset("Other").has_value());
    // `text` was taken before the Unload and must not depend on the bundle's storage.
    EXPECT_EQ(text.value_or(""), "{\"cfgVer\":3}");
}

// ---------------------------------------------------------------- the cache

class BundleCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WorldOptions options;
        options.dataDir = dataDir;
        world = std::make_unique<engine::World>(options);
        served = AsString(SampleBundle());
        // The handler runs on the server's threads while the test runs on its own, hence the
        // atomic counter and the lock around `served`. The pattern matches any path, so tests can
        // choose their own.
        server.server.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the path is looked at, so a 404 is a hit too.
            ++hits;
            if (req.path == "/missing") {
                res.status = 404;
                return;
            }
            std::lock_guard lock(mutex);
            res.set_content(served, "application/octet-stream");
        });
        ASSERT_TRUE(server.Start());
    }
    // Ends the World while the server and the temporary folder still exist, since members are
    // destroyed only after TearDown.
    void TearDown() override { world.reset(); }

    // Steps the World until the request is done, as a download makes progress only while frames
    // run. It returns failed requests as well, so the caller has to look at error().
    std::shared_ptr<BundleRequest> Load(const std::string& path, std::uint32_t version, std::uint32_t crc) {
        auto req = AssetBundleCache::Current().LoadFromCacheOrDownload(server.Url(path), version, crc);
        EXPECT_TRUE(StepUntil(*world, [&] { return req->isDone(); }));
        return req;
    }
    std::vector<std::string> CachedFiles() const {
        std::vector<std::string> out;
        // With the error code a missing folder yields an empty list instead of an exception, which
        // is what the tests for "nothing stored" need.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dataDir / "bundles", ec))
            out.push_back(e.path().filename().string());
        return out;
    }
    // Takes the lock itself, so a caller must not hold `mutex` here: std::mutex can't be locked
    // twice by one thread.
    std::uint32_t ServedCrc() {
        std::lock_guard lock(mutex);
        return Crc32(served);
    }

    // The order of the members matters: `dataDir` is built from `folder`, and the folder outlives
    // the World that writes into it.
    tavik::test::TempFolder folder{"tavik-bundle"};
    fs::path dataDir = folder.path() / "data";  // made by the World
    std::unique_ptr<engine::World> world;
    TestServer server;
    std::mutex mutex;
    std::string served;
    std::atomic<int> hits{0};
};

TEST_F(BundleCacheTest, ASecondLoadOfTheSameVersionMakesNoRequest) {
    EXPECT_TRUE(AssetBundleCache::Current().ready());
    auto first = Load("/cfg/bundle", 3, ServedCrc());
    ASSERT_TRUE(first->error().empty()) << first->error();
    ASSERT_TRUE(first->bundle());
    EXPECT_FALSE(first->fromCache());
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(CachedFiles(),
              std::vector<std::string>{AssetBundleCache::CacheFileName(server.Url("/cfg/bundle"), 3)});

    // Calls the cache directly instead of through Load, which would step the World and hide
    // whether the request was done at once.
    auto second =
        AssetBundleCache::Current().LoadFromCacheOrDownload(server.Url("/cfg/bundle"), 3, ServedCrc());
    ASSERT_TRUE(second->isDone());  // at once, from the cache
    EXPECT_TRUE(second->fromCache());
    EXPECT_EQ(second->bundle()->LoadAsset("Other").value_or(""), "{\"cfgVer\":3}");
    // Gives a request made in the background some frames to reach the server before the hits are
    // counted again.
    world->StepFrames(3);
    EXPECT_EQ(hits, 1);

    // The cache survives the World: a new World on the same data folder still has it.
    world.reset();
    engine::WorldOptions options;
    options.dataDir = dataDir;
    world = std::make_unique<engine::World>(options);
    // Passes 0 for the CRC, so the copy on disk is used without comparing a checksum.
    auto third = AssetBundleCache::Current().LoadFromCacheOrDownload(server.Url("/cfg/bundle"), 3, 0);
    EXPECT_TRUE(third->isDone() && third->fromCache());

    // A new version downloads and replaces the old one.
    {
        std::lock_guard lock(mutex);
        served = AsString(SampleBundle("{\"cfgVer\":4}"));
    }
    auto fourth = Load("/cfg/bundle", 4, ServedCrc());
    ASSERT_TRUE(fourth->error().empty()) << fourth->error();
    EXPECT_EQ(fourth->bundle()->LoadAsset("Other").value_or(""), "{\"cfgVer\":4}");
    EXPECT_EQ(hits, 2);
    // The list holds only the file of version 4, so the one of version 3 was removed and not just
    // left beside it.
    EXPECT_EQ(CachedFiles(),
              std::vector<std::string>{AssetBundleCache::CacheFileName(server.Url("/cfg/bundle"), 4)});
}

TEST_F(BundleCacheTest, BadDownloadsAreErrorsAndStoreNothing) {
    // `body` is what the server sends, `rightCrc` tells whether the expected checksum fits it, and
    // `error` is a part of the message that must appear.
    struct Case {
        const char* what;
        const char* path;
        std::string body;
        bool rightCrc;
        const char* error;
    };
    // The corrupt body is 9 bytes and ends inside the entry count. Its CRC is the right one, so
    // the checksum passes and the format check is what has to refuse it.
    const Case cases[] = {
        {"CRC mismatch", "/cfg/bundle", AsString(SampleBundle()), false, "CRC mismatch"},
        {"corrupt bytes", "/cfg/bundle", std::string("TVKB\x01\x00\x00\x00\x05", 9), true, "corrupt bundle"},
        {"not found", "/missing", "", true, "HTTP 404"},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard lock(mutex);
            served = c.body;
        }
        // Flipping the lowest bit gives a value that is certain to differ from the real checksum.
        const std::uint32_t crc = c.rightCrc ? ServedCrc() : ServedCrc() ^ 1u;
        auto req = Load(c.path, 7, crc);
        EXPECT_NE(req->error().find(c.error), std::string::npos) << c.what << ": " << req->error();
        EXPECT_FALSE(req->bundle()) << c.what;
        EXPECT_TRUE(CachedFiles().empty()) << c.what;
        EXPECT_FALSE(AssetBundleCache::Current().IsVersionCached(server.Url(c.path), 7)) << c.what;
    }
}

TEST_F(BundleCacheTest, ACachedCopyThatFailsItsCheckIsDownloadedAgain) {
    ASSERT_TRUE(Load("/b", 1, ServedCrc())->error().empty());
    const fs::path file = dataDir / "bundles" / AssetBundleCache::CacheFileName(server.Url("/b"), 1);
    {
        // The inner block closes the stream, and so flushes the garbage to disk, before the next
        // load reads the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "TVKB garbage";
    }
    auto again = Load("/b", 1, 0);  // no CRC to check: the broken format alone sends it to the server
    ASSERT_TRUE(again->error().empty()) << again->error();
    EXPECT_FALSE(again->fromCache());
    EXPECT_EQ(hits, 2);
    // The download must also have replaced the broken file, or this load would not be done at once
    // from the cache.
    auto third = AssetBundleCache::Current().LoadFromCacheOrDownload(server.Url("/b"), 1, ServedCrc());
    EXPECT_TRUE(third->isDone() && third->fromCache());
}

TEST_F(BundleCacheTest, ClearCacheForgetsEverything) {
    ASSERT_TRUE(Load("/a", 1, 0)->error().empty());
    ASSERT_TRUE(Load("/b", 1, 0)->error().empty());
    EXPECT_EQ(CachedFiles().size(), 2u);
    EXPECT_TRUE(AssetBundleCache::Current().ClearCache());
    EXPECT_TRUE(CachedFiles().empty());
    auto again = Load("/a", 1, 0);
    EXPECT_FALSE(again->fromCache());
    // One hit each for "/a" and "/b", and a third for "/a" after the clearing.
    EXPECT_EQ(hits, 3);
}

TEST_F(BundleCacheTest, TheUrlNeverShapesThePath) {
    // Dot segments, slashes and a query: characters that would lead out of the folder if they went
    // into a file name as they are.
    const std::string url = server.Url("/../../../etc/passwd?x=/..%2f..");
    auto req = AssetBundleCache::Current().LoadFromCacheOrDownload(url, 2, 0);
    ASSERT_TRUE(StepUntil(*world, [&] { return req->isDone(); }));
    ASSERT_TRUE(req->error().empty()) << req->error();
    const std::string name = AssetBundleCache::CacheFileName(url, 2);
    // The name is the MD5 of the whole URL in hex plus the version, so it holds nothing but hex
    // digits, "-2" and the extension.
    EXPECT_EQ(name, Md5Hex(url) + "-2.tvkb");
    EXPECT_EQ(CachedFiles(), std::vector<std::string>{name});
}

TEST(BundleCacheMemory, WithoutADataFolderTheCacheLivesInMemory) {
    TestServer server;
    std::atomic<int> hits{0};
    const std::string body = AsString(SampleBundle());
    server.server.Get("/m", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(body, "application/octet-stream");
    });
    ASSERT_TRUE(server.Start());
    // Default options set no data folder, unlike the fixture above, so nothing here goes through
    // its `dataDir`.
    engine::World world;
    auto& cache = AssetBundleCache::Current();
    EXPECT_TRUE(cache.ready());
    auto first = cache.LoadFromCacheOrDownload(server.Url("/m"), 1, Crc32(body));
    ASSERT_TRUE(StepUntil(world, [&] { return first->isDone(); }));
    ASSERT_TRUE(first->error().empty()) << first->error();
    auto second = cache.LoadFromCacheOrDownload(server.Url("/m"), 1, Crc32(body));
    // Done without another Step, and the hit count stays at 1, so the bytes came from memory.
    EXPECT_TRUE(second->isDone() && second->fromCache());
    EXPECT_EQ(hits, 1);
}

// The start-up's road: wait until the cache is ready, fetch, then load texts one by one.
class BundleReader : public engine::Behaviour {
public:
    std::string url;
    std::vector<std::string> log;
    void Start() override { StartCoroutine(Run()); }
    // Writes one line to `log` per asset, either "name:size" or "name:none", and then "done". A
    // failed download ends the routine with "error" instead, so a test waiting for "done" runs out
    // of time rather than reading a null bundle.
    engine::Routine Run() {
        while (!AssetBundleCache::Current().ready()) co_await engine::NextFrame{};
        auto req = AssetBundleCache::Current().LoadFromCacheOrDownload(url, 1, 0);
        co_await req;
        if (!req->error().empty()) {
            log.push_back("error");
            co_return;
        }
        // "Chapter" is not in the sample bundle, which takes the routine through a missing asset
        // without ending it.
        for (const char* name : {"Other", "en-GUI", "Chapter"}) {
            auto asset = req->bundle()->LoadAssetAsync(name);
            co_await asset;
            log.push_back(std::string(name) + ":" +
                          (asset->found() ? std::to_string(asset->text().size()) : "none"));
        }
        // Comes after the last load has been awaited, because unloading ends pending loads without
        // an asset.
        req->bundle()->Unload(false);
        log.push_back("done");
    }
};

TEST_F(BundleCacheTest, ARoutineFetchesAndReadsABundle) {
    auto* reader = engine::GameObject::Create("reader")->AddComponent<BundleReader>();
    // Has to be set before the World steps, since Run reads it as soon as the cache is ready.
    reader->url = server.Url("/cfg");
    ASSERT_TRUE(StepUntil(*world, [&] { return !reader->log.empty() && reader->log.back() == "done"; }));
    // The sizes are those of the sample texts: 12 characters of config, and 2000 + 3 for "en-GUI".
    EXPECT_EQ(reader->log, (std::vector<std::string>{"Other:12", "en-GUI:2003", "Chapter:none", "done"}));
}

}  // namespace
}  // namespace platform
