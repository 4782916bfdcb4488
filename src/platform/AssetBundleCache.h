#pragma once
// The World's bundle cache: "load from cache or download" by URL, version and CRC-32.
//
//   auto req = AssetBundleCache::Current().LoadFromCacheOrDownload(url, version, crc);
//   co_await req;                         // or poll req->isDone()
//   if (!req->error().empty()) ...        // download, checksum or format error
//   auto text = req->bundle()->LoadAsset("Other");
//
// A cached copy of that version (of that URL) is used without any request, done at once.
// Otherwise the bundle is fetched with an HTTP GET; its CRC-32 must equal `crc` (0: not checked),
// and it must parse as a bundle; then it is stored, replacing older versions of the same URL. A
// mismatch or a corrupt file is an error and stores nothing. A cached copy that fails the check
// is dropped and downloaded again.
//
// Files live in <data dir>/bundles, named "<md5 of the URL>-<version>.tvkb" (the URL's text never
// reaches the path). Without a data dir the cache is kept in memory for the World's life.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "engine/World.h"
#include "platform/AssetBundle.h"
#include "platform/HttpAwaiter.h"

namespace platform {

class AssetBundleCache;

class BundleRequest {
public:
    bool isDone() const { return done_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    // Set on success.
    const std::shared_ptr<AssetBundle>& bundle() const { return bundle_; }
    bool fromCache() const { return fromCache_; }
    const std::string& url() const { return url_; }
    std::uint32_t version() const { return version_; }

    // A routine can `co_await request` (the shared pointer) or `co_await *request`.
    FlagAwaiter operator co_await() const noexcept { return {&done_, nullptr}; }

private:
    friend class AssetBundleCache;
    void Succeed(std::shared_ptr<AssetBundle> bundle, bool fromCache);
    void Fail(std::string error);
    bool done_ = false;
    bool fromCache_ = false;
    std::string error_;
    std::shared_ptr<AssetBundle> bundle_;
    std::string url_;
    std::uint32_t version_ = 0;
};

class AssetBundleCache : public engine::EngineSystem {
public:
    explicit AssetBundleCache(engine::World& world);
    static AssetBundleCache& Current();

    // True once the cache folder exists (at once for the in-memory cache); false when it could
    // not be made (then every load downloads and nothing is stored).
    bool ready() const { return ready_; }
    // Time limit of each download, in seconds.
    double downloadTimeoutSeconds = 60;

    std::shared_ptr<BundleRequest> LoadFromCacheOrDownload(const std::string& url, std::uint32_t version,
                                                           std::uint32_t crc = 0);
    bool IsVersionCached(const std::string& url, std::uint32_t version) const;
    // Removes every cached bundle; false (with a log line) when some file could not be removed.
    bool ClearCache();

    const std::filesystem::path& folder() const { return folder_; }
    static std::string CacheFileName(const std::string& url, std::uint32_t version);

private:
    std::optional<std::string> ReadCached(const std::string& file) const;
    void Store(const std::string& url, std::uint32_t version, const std::string& bytes);
    void Drop(const std::string& file);

    std::filesystem::path folder_;  // empty: in memory
    bool ready_ = false;
    std::map<std::string, std::string> memory_;  // file name → bytes, for the in-memory cache
};

inline FlagAwaiter operator co_await(std::shared_ptr<BundleRequest> request) {
    FlagAwaiter awaiter = request->operator co_await();
    awaiter.keepAlive = std::move(request);
    return awaiter;
}

}  // namespace platform
