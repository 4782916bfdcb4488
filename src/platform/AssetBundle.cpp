/*
 * Reads and writes the packed bundle format. LoadFromMemory walks the bytes once through Reader,
 * refuses the whole bundle at the first broken rule and keeps the decoded entries in file order;
 * lookups then scan that list. LoadAssetAsync runs the same lookup from a later callback and hands
 * the result over through AssetLoadRequest::Finish. Unload empties the list and sets a flag that
 * turns later loads into failures. For writing, Add collects entries, already compressed where
 * that pays, and Finish lays them out in the field order the reader expects.
 */
#include "platform/AssetBundle.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "engine/Log.h"
#include "platform/Compression.h"
#include "platform/DeviceFiles.h"
#include "platform/ServicesCommon.h"

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 12;
// Name length, encoding, stored size and original size make 11 bytes, the least an entry can take;
// the reader uses this to bound the entry count.
constexpr std::size_t kEntryFixedSize = 2 + 1 + 4 + 4;  // without the name and the data
constexpr std::uint8_t kStored = 0;
constexpr std::uint8_t kLz4 = 1;

// Bounds-checked little-endian reading.
class Reader {
public:
    explicit Reader(ByteView bytes) : bytes_(bytes) {}
    // Cannot wrap: each read checks left() before moving pos_, so pos_ stays within the bytes.
    std::size_t left() const { return bytes_.size() - pos_; }
    bool U8(std::uint8_t& v) {
        if (left() < 1) return false;
        v = bytes_[pos_++];
        return true;
    }
    bool U16(std::uint16_t& v) {
        if (left() < 2) return false;
        v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (left() < 4) return false;
        // Each byte is widened before the shift; as a plain int, a high byte shifted by 24 would
        // run into the sign bit.
        v = static_cast<std::uint32_t>(bytes_[pos_]) | (static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
            (static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
            (static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
        pos_ += 4;
        return true;
    }
    // The view points into the caller's bytes and copies nothing. Comparing n with left(), not
    // pos_ + n with the size, keeps a huge n from overflowing.
    bool Take(std::size_t n, ByteView& out) {
        if (left() < n) return false;
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

private:
    ByteView bytes_;
    std::size_t pos_ = 0;
};

void PutU16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low byte first, as Reader::U32 expects: 0x01020304 goes out as 04 03 02 01.
void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower takes values in the unsigned char range, and a plain char from a non-ASCII name may
    // be negative.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "Config/Other.txt" → "other".
std::string StemLower(std::string_view name) {
    if (auto slash = name.find_last_of('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
    // Only the last extension goes, so "a.b.txt" gives "a.b"; a leading dot is kept, so ".cfg"
    // stays whole.
    if (auto dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return Lower(name);
}

std::shared_ptr<AssetBundle> Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the async request

void AssetLoadRequest::Finish(std::optional<std::string> text, std::string error) {
    done_ = true;
    found_ = text.has_value();
    text_ = text ? std::move(*text) : std::string();
    error_ = std::move(error);
    // The results are in place before the callback runs, so it can read them from the request.
    // Moving it out first means it runs at most once, and the request stops holding whatever it
    // captured.
    auto callback = std::move(completed);
    completed = nullptr;
    if (callback) callback(*this);
}

// ---------------------------------------------------------------- the bundle

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(ByteView bytes, std::string* error) {
    Reader r(bytes);
    ByteView magic;
    // Take fails on fewer than four bytes, so memcmp has all four to compare.
    if (!r.Take(4, magic) || std::memcmp(magic.data(), kBundleMagic, 4) != 0)
        return Fail(error, "not a bundle (no TVKB header)");
    std::uint16_t version = 0, flags = 0;
    std::uint32_t count = 0;
    if (!r.U16(version) || !r.U16(flags) || !r.U32(count)) return Fail(error, "truncated bundle header");
    if (version != kBundleFormatVersion)
        return Fail(error, "bundle format version " + std::to_string(version) + " is not supported");
    if (flags != 0) return Fail(error, "bundle has unknown flags");
    // Checked before the reserve below, so a false count cannot cause a large allocation: with 100
    // bytes left, at most 100 / 11 = 9 entries fit.
    if (count > r.left() / kEntryFixedSize) return Fail(error, "bundle entry count is larger than the file");

    auto bundle = std::make_shared<AssetBundle>();
    bundle->entries_.reserve(count);
    // Names are compared exactly, so two that differ only in case may both be present; the exact
    // pass in Find tells them apart.
    std::set<std::string, std::less<>> names;
    std::size_t decodedTotal = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string where = "bundle entry " + std::to_string(i);
        std::uint16_t nameLength = 0;
        ByteView name;
        std::uint8_t encoding = 0;
        std::uint32_t storedSize = 0, originalSize = 0;
        ByteView data;
        // The order of these reads is the file layout, and the chain stops at the first field that
        // runs past the end.
        if (!r.U16(nameLength) || !r.Take(nameLength, name) || !r.U8(encoding) || !r.U32(storedSize) ||
            !r.U32(originalSize) || !r.Take(storedSize, data))
            return Fail(error, where + " is truncated");
        if (nameLength == 0 || nameLength > kBundleMaxNameLength)
            return Fail(error, where + " has a bad name length");
        Entry e;
        e.name = AsString(name);
        if (!names.insert(e.name).second) return Fail(error, where + " repeats the name '" + e.name + "'");
        // Sizes are checked before anything is decoded or copied.
        if (originalSize > kBundleMaxEntrySize)
            return Fail(error, where + " ('" + e.name + "') declares " + std::to_string(originalSize) +
                                   " bytes, more than an entry may hold (" +
                                   std::to_string(kBundleMaxEntrySize) + ")");
        // Counts declared sizes, before decoding. Four entries of 4 MiB reach the 16 MiB limit
        // exactly and pass; one more byte fails.
        decodedTotal += originalSize;
        if (decodedTotal > kBundleMaxDecodedSize)
            return Fail(error, "bundle is too large once decoded (more than " +
                                   std::to_string(kBundleMaxDecodedSize) + " bytes)");
        if (encoding == kStored) {
            if (originalSize != storedSize)
                return Fail(error, where + " ('" + e.name + "') has mismatched sizes");
            e.data = AsString(data);
        } else if (encoding == kLz4) {
            auto decoded = Lz4Decompress(data, originalSize);
            if (!decoded) return Fail(error, where + " ('" + e.name + "') does not decode");
            e.data = AsString(*decoded);
        } else {
            return Fail(error, where + " has an unknown encoding " + std::to_string(encoding));
        }
        bundle->entries_.push_back(std::move(e));
    }
    if (r.left() != 0)
        return Fail(error, "bundle has " + std::to_string(r.left()) + " stray bytes at its end");
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file,
                                                       std::string* error) {
    auto bytes = ReadWholeFile(file, error);
    if (!bytes) return nullptr;
    auto bundle = LoadFromMemory(AsBytes(*bytes), error);
    if (bundle) bundle->SetName(file.string());
    return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

// Each pass covers the whole list before a looser one starts, so an exact match late in the file
// beats a looser one earlier. Within a pass the first entry in file order wins. The last pass
// strips only the stored name: "other" finds "Config/Other.txt", but "Other.txt" does not.
const AssetBundle::Entry* AssetBundle::Find(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    const std::string lower = Lower(name);
    for (const auto& e : entries_)
        if (Lower(e.name) == lower) return &e;
    for (const auto& e : entries_)
        if (StemLower(e.name) == lower) return &e;
    return nullptr;
}

bool AssetBundle::Contains(std::string_view name) const {
    return Find(name) != nullptr;
}

std::optional<std::string> AssetBundle::LoadAsset(std::string_view name) const {
    // The emptied list would give no asset anyway; this check makes the log tell a use after
    // Unload from a missing name.
    if (unloaded_) {
        engine::Log::Error("bundle '{}': LoadAsset('{}') after Unload", name_, name);
        return std::nullopt;
    }
    const Entry* e = Find(name);
    if (!e) {
        engine::Log::Warn("bundle '{}' has no asset '{}'", name_, name);
        return std::nullopt;
    }
    return e->data;
}

std::shared_ptr<AssetLoadRequest> AssetBundle::LoadAssetAsync(std::string_view name) {
    auto request = std::make_shared<AssetLoadRequest>();
    // The weak pointer keeps a pending load from holding the bundle alive, and the name is copied
    // because the caller's view may be gone when this runs. A bundle released or unloaded
    // meanwhile still finishes the request, so a waiting routine is not left hanging.
    RunLater(0, [request, weak = weak_from_this(), asset = std::string(name)] {
        auto bundle = weak.lock();
        if (!bundle || bundle->unloaded_) {
            request->Finish(std::nullopt, "the bundle was unloaded");
            return;
        }
        auto text = bundle->LoadAsset(asset);
        std::string error = text ? std::string() : "no asset '" + asset + "'";
        request->Finish(std::move(text), std::move(error));
    });
    return request;
}

void AssetBundle::Unload(bool /*unloadAll*/) {
    unloaded_ = true;
    entries_.clear();
    // clear() alone keeps the vector's capacity; this asks for that memory back too.
    entries_.shrink_to_fit();
}

// ---------------------------------------------------------------- the writer

bool AssetBundleWriter::Add(std::string name, std::string_view data, bool compress) {
    // The upper limit also guarantees that the length fits the 16-bit field Finish writes.
    if (name.empty() || name.size() > kBundleMaxNameLength) {
        engine::Log::Error("bundle writer: bad asset name length {}", name.size());
        return false;
    }
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Pending& p) { return p.name == name; })) {
        engine::Log::Error("bundle writer: '{}' was already added", name);
        return false;
    }
    if (data.size() > kLz4MaxOriginalSize) {
        engine::Log::Error("bundle writer: '{}' is too large ({} bytes)", name, data.size());
        return false;
    }
    // Starts as stored data and switches to LZ4 only when that is strictly smaller, so a tie or an
    // empty result from the compressor keeps the raw bytes. originalSize stays the uncompressed
    // length either way.
    Pending p{std::move(name), kStored, std::string(data), static_cast<std::uint32_t>(data.size())};
    if (compress && !data.empty()) {
        Bytes packed = Lz4Compress(AsBytes(data));
        if (!packed.empty() && packed.size() < data.size()) {
            p.encoding = kLz4;
            p.stored = AsString(packed);
        }
    }
    entries_.push_back(std::move(p));
    return true;
}

// Leaves the entries in place, so it can be called again, also after further Add calls. One stored
// entry named "a" with 3 bytes of data gives 12 + 11 + 1 + 3 = 27 bytes.
Bytes AssetBundleWriter::Finish() const {
    Bytes out(kBundleMagic, kBundleMagic + 4);
    PutU16(out, kBundleFormatVersion);
    // The flags field; LoadFromMemory refuses anything but 0.
    PutU16(out, 0);
    PutU32(out, static_cast<std::uint32_t>(entries_.size()));
    for (const auto& p : entries_) {
        PutU16(out, static_cast<std::uint16_t>(p.name.size()));
        out.insert(out.end(), p.name.begin(), p.name.end());
        out.push_back(p.encoding);
        PutU32(out, static_cast<std::uint32_t>(p.stored.size()));
        PutU32(out, p.originalSize);
        out.insert(out.end(), p.stored.begin(), p.stored.end());
    }
    return out;
}

bool AssetBundleWriter::WriteToFile(const std::filesystem::path& file, std::string& error) const {
    Bytes bytes = Finish();
    return WriteFileAtomically(file, AsString(bytes), error);
}

}  // namespace platform
