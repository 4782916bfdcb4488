#pragma once
// Asset bundles: named assets packed in one file that the game downloads (see AssetBundleCache.h).
//
// The bundle file ("TVKB"), every integer little-endian:
//
//   offset  size  field
//   0       4     magic "TVKB"
//   4       2     format version, 1
//   6       2     flags, 0 (a file with any flag set is refused)
//   8       4     entry count N
//   12            N entries, one after another:
//                   2  name length L, 1 to 1024
//                   L  name, UTF-8, unique within the bundle
//                   1  encoding: 0 stored, 1 LZ4 block
//                   4  stored size S
//                   4  original size O (equal to S when stored)
//                   S  the data
//   The file ends right after the last entry; bytes beyond it make it invalid.
//
// The file's CRC-32 (zlib polynomial, platform/Digest.h) is not stored in it: the server hands it out
// beside the bundle's address, and the cache checks the downloaded bytes against it.
//
// Asset lookup by name (LoadAsset, Contains): the exact name first, then the name ignoring case,
// then the name's last path segment without its extension, ignoring case ("Other" finds
// "Config/Other.txt").
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "platform/Bytes.h"
#include "platform/HttpAwaiter.h"

namespace platform {

inline constexpr char kBundleMagic[4] = {'T', 'V', 'K', 'B'};
inline constexpr std::uint16_t kBundleFormatVersion = 1;
inline constexpr std::size_t kBundleMaxNameLength = 1024;
// What a bundle may hold once decoded: per entry, and all entries together. The configuration
// tables and texts are tens of kilobytes; an entry that declares more is refused before it is
// decoded, so that a small file cannot make the reader allocate hundreds of megabytes.
inline constexpr std::size_t kBundleMaxEntrySize = std::size_t{4} << 20;
inline constexpr std::size_t kBundleMaxDecodedSize = std::size_t{16} << 20;

class AssetBundle;

// An asset loaded over frames: done on a frame after the one it was asked in.
class AssetLoadRequest {
public:
    bool isDone() const { return done_; }
    // The asset's text (its bytes); empty when there is none (see error()).
    const std::string& text() const { return text_; }
    bool found() const { return found_; }
    const std::string& error() const { return error_; }
    // Runs when it is done.
    std::function<void(AssetLoadRequest&)> completed;

    // A routine can `co_await request` (the shared pointer) or `co_await *request`.
    FlagAwaiter operator co_await() const noexcept { return {&done_, nullptr}; }

private:
    friend class AssetBundle;
    void Finish(std::optional<std::string> text, std::string error);
    bool done_ = false;
    bool found_ = false;
    std::string text_;
    std::string error_;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    struct Entry {
        std::string name;
        std::string data;  // decoded
    };

    // None, with `error` set, for bytes that are not a valid bundle (a short, corrupt or
    // oversized file, a bad entry, a duplicate name, an LZ4 block that does not decode, an entry
    // past kBundleMaxEntrySize or entries past kBundleMaxDecodedSize together).
    static std::shared_ptr<AssetBundle> LoadFromMemory(ByteView bytes, std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file,
                                                     std::string* error = nullptr);

    // Where it came from (the cache sets its URL), for log lines.
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // In file order; empty once unloaded.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view name) const;
    // The asset's text; none (with a log line) when it is missing or the bundle was unloaded.
    std::optional<std::string> LoadAsset(std::string_view name) const;
    std::shared_ptr<AssetLoadRequest> LoadAssetAsync(std::string_view name);

    // Frees the bundle's data; asynchronous loads still pending end without an asset. Texts already
    // handed out are copies, so they stay valid with or without unloadAll.
    void Unload(bool unloadAll);
    bool unloaded() const { return unloaded_; }

private:
    const Entry* Find(std::string_view name) const;
    std::string name_;
    std::vector<Entry> entries_;
    bool unloaded_ = false;
};

// Makes bundle files (the test game server serves bundles made with it).
class AssetBundleWriter {
public:
    // False (with a log line) for an empty, too long or repeated name. With `compress`, the data is
    // stored as an LZ4 block when that is smaller.
    bool Add(std::string name, std::string_view data, bool compress = true);
    std::size_t count() const { return entries_.size(); }
    Bytes Finish() const;
    bool WriteToFile(const std::filesystem::path& file, std::string& error) const;

private:
    struct Pending {
        std::string name;
        std::uint8_t encoding;
        std::string stored;
        std::uint32_t originalSize;
    };
    std::vector<Pending> entries_;
};

inline FlagAwaiter operator co_await(std::shared_ptr<AssetLoadRequest> request) {
    FlagAwaiter awaiter = request->operator co_await();
    awaiter.keepAlive = std::move(request);
    return awaiter;
}

}  // namespace platform
