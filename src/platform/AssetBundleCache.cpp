/*
 * Fetches bundles by URL and version, from a local copy when there is a good one and over HTTP
 * otherwise. Copies live under the world's data folder, or in a map in memory when the world has
 * none; an empty folder_ selects the map. LoadFromCacheOrDownload returns a request that is
 * already done on a cache hit, and that the HTTP callback completes after a download. Downloaded
 * bytes must pass the CRC check and decode before Store gets them.
 */
#include "platform/AssetBundleCache.h"

#include <system_error>

#include "engine/Log.h"
#include "platform/DeviceFiles.h"
#include "platform/Digest.h"
#include "platform/Http.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".tvkb";

std::string ForLog(const std::string& url) {
    // find returns npos, the largest value, for an absent mark, so the cut falls at whichever
    // comes first, or nowhere: "a/b?k=1#c" gives "a/b". This keeps query strings out of the log.
    return url.substr(0, std::min(url.find('?'), url.find('#')));
}

std::string UrlKey(const std::string& url) {
    // The digest has a fixed length and only hex digits, so any URL gives a usable file name.
    return Md5Hex(url);
}

}  // namespace

// ---------------------------------------------------------------- the request

void BundleRequest::Succeed(std::shared_ptr<AssetBundle> bundle, bool fromCache) {
    bundle_ = std::move(bundle);
    fromCache_ = fromCache;
    done_ = true;
    engine::Log::Info("bundle {} version {}: {}", ForLog(url_), version_,
                      fromCache ? "from the cache" : "downloaded");
}

void BundleRequest::Fail(std::string error) {
    error_ = std::move(error);
    done_ = true;
    engine::Log::Error("bundle {} version {}: {}", ForLog(url_), version_, error_);
}

// ---------------------------------------------------------------- the cache

AssetBundleCache::AssetBundleCache(engine::World& world) {
    if (world.dataDir().empty()) {
        ready_ = true;
        return;
    }
    folder_ = world.dataDir() / "bundles";
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // A folder that already exists is no error. When this ends false, ReadCached finds nothing and
    // Store does nothing, so loads go to the network.
    ready_ = !ec && fs::is_directory(folder_, ec);
    if (!ready_) engine::Log::Error("bundle cache: cannot use '{}': {}", folder_.string(), ec.message());
}

AssetBundleCache& AssetBundleCache::Current() {
    return engine::World::Current().GetSystem<AssetBundleCache>();
}

std::string AssetBundleCache::CacheFileName(const std::string& url, std::uint32_t version) {
    return UrlKey(url) + "-" + std::to_string(version) + std::string(kExtension);
}

std::optional<std::string> AssetBundleCache::ReadCached(const std::string& file) const {
    if (!ready_) return std::nullopt;
    if (folder_.empty()) {
        auto it = memory_.find(file);
        if (it == memory_.end()) return std::nullopt;
        return it->second;
    }
    return ReadWholeFile(folder_ / file);
}

bool AssetBundleCache::IsVersionCached(const std::string& url, std::uint32_t version) const {
    const std::string file = CacheFileName(url, version);
    if (!ready_) return false;
    if (folder_.empty()) return memory_.count(file) > 0;
    std::error_code ec;
    // Tests presence only; the CRC and the format are checked when the bundle is loaded.
    return fs::is_regular_file(folder_ / file, ec);
}

void AssetBundleCache::Drop(const std::string& file) {
    if (folder_.empty()) {
        memory_.erase(file);
        return;
    }
    std::error_code ec;
    // A file that is already gone is not an error here.
    fs::remove(folder_ / file, ec);
    if (ec) engine::Log::Error("bundle cache: cannot remove '{}': {}", file, ec.message());
}

void AssetBundleCache::Store(const std::string& url, std::uint32_t version, const std::string& bytes) {
    if (!ready_) return;
    const std::string file = CacheFileName(url, version);
    const std::string prefix = UrlKey(url) + "-";
    if (folder_.empty()) {
        std::erase_if(memory_,
                      [&](const auto& kv) { return kv.first.starts_with(prefix) && kv.first != file; });
        memory_[file] = bytes;
        return;
    }
    std::string error;
    // The new copy is written before older ones are removed, so a failed write leaves those in
    // place.
    if (!WriteFileAtomically(folder_ / file, bytes, error)) {
        engine::Log::Error("bundle cache: {}", error);
        return;
    }
    // Older versions of the same URL go.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != file && name.starts_with(prefix)) {
            std::error_code rm;
            // A failed removal is ignored: the leftover has another version in its name, so it
            // cannot be taken for this one.
            fs::remove(entry.path(), rm);
        }
    }
}

std::shared_ptr<BundleRequest> AssetBundleCache::LoadFromCacheOrDownload(const std::string& url,
                                                                         std::uint32_t version,
                                                                         std::uint32_t crc) {
    auto request = std::make_shared<BundleRequest>();
    request->url_ = url;
    request->version_ = version;

    const std::string file = CacheFileName(url, version);
    if (auto bytes = ReadCached(file)) {
        const std::uint32_t got = Crc32(*bytes);
        std::string error;
        // A crc of 0 turns the comparison off; the copy must still decode. Either failure drops
        // the file and falls through to the download.
        if (crc != 0 && got != crc) {
            engine::Log::Warn("bundle {} version {}: the cached copy fails its CRC; downloading it again",
                              ForLog(url), version);
            Drop(file);
        } else if (auto bundle = AssetBundle::LoadFromMemory(AsBytes(*bytes), &error)) {
            bundle->SetName(ForLog(url));
            request->Succeed(std::move(bundle), true);
            return request;
        } else {
            engine::Log::Warn("bundle {} version {}: the cached copy is corrupt ({}); downloading it again",
                              ForLog(url), version, error);
            Drop(file);
        }
    }

    // The callback holds the request by shared pointer, so it survives even if the caller lets go
    // of it.
    HttpClient::Get(
        url,
        [this, request, url, version, crc](const HttpResult& r) {
            if (!r.succeeded()) {
                // Finished without success means that a reply came, so its status is reported; in
                // other states the transport's error text is.
                request->Fail(r.state == HttpState::Finished
                                  ? "download failed: HTTP " + std::to_string(r.statusCode)
                                  : "download failed: " + r.error);
                return;
            }
            const std::uint32_t got = Crc32(r.bytes());
            // Unlike a bad cached copy, a bad download is not tried again: the request fails and
            // nothing is stored.
            if (crc != 0 && got != crc) {
                request->Fail("CRC mismatch: expected " + std::to_string(crc) + ", got " +
                              std::to_string(got));
                return;
            }
            std::string error;
            auto bundle = AssetBundle::LoadFromMemory(r.bytes(), &error);
            if (!bundle) {
                request->Fail("corrupt bundle: " + error);
                return;
            }
            bundle->SetName(ForLog(url));
            // A failed store is only logged; the decoded bundle is still handed over.
            Store(url, version, r.body);
            request->Succeed(std::move(bundle), false);
        },
        downloadTimeoutSeconds);
    return request;
}

bool AssetBundleCache::ClearCache() {
    memory_.clear();
    if (folder_.empty() || !ready_) return true;
    bool ok = true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        std::error_code rm;
        fs::remove_all(entry.path(), rm);
        // The loop goes on after a failure, so one stuck entry does not keep the rest; the result
        // then turns false.
        if (rm) {
            engine::Log::Error("bundle cache: cannot remove '{}': {}", entry.path().filename().string(),
                               rm.message());
            ok = false;
        }
    }
    if (ec) {
        engine::Log::Error("bundle cache: cannot list '{}': {}", folder_.string(), ec.message());
        ok = false;
    }
    engine::Log::Info("bundle cache cleared");
    return ok;
}

}  // namespace platform
