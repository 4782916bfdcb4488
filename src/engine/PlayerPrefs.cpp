/*
 * Keeps typed values in a map and mirrors them to a versioned JSON file. Load fills the map at
 * construction; after that each change updates the map under the mutex, marks it dirty and has
 * WriteLocked rewrite the whole document through AtomicWrite. A failed write leaves the values in
 * memory and the dirty flag set, so a later call can try again. A file that could not be read in
 * full is copied aside before it is replaced. The static functions at the end forward to whichever
 * store was last installed.
 */
#include "engine/PlayerPrefs.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Load accepts this number alone, so raising it without a migration makes existing files read as
// corrupt and empty.
constexpr int kFormatVersion = 1;

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // 0x80 to 0xBF cannot start a character, and 0xC0 and 0xC1 could only start overlong
        // forms, so they fall through to the refusal below.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // After 0xE0 a second byte under 0xA0 would be an overlong form; after 0xED one above
            // 0x9F would encode a surrogate.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            // The same idea for four bytes: 0xF0 0x90 starts at U+10000, the first character that
            // needs them, and 0xF4 0x8F ends at U+10FFFF.
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string is refused here, before its missing bytes
        // are read.
        if (i + len > n) return false;
        const auto c1 = static_cast<unsigned char>(s[i + 1]);
        if (c1 < lo || c1 > hi) return false;
        for (std::size_t k = 2; k < len; ++k) {
            const auto ck = static_cast<unsigned char>(s[i + k]);
            if (ck < 0x80 || ck > 0xBF) return false;
        }
        i += len;
    }
    return true;
}

// Keys may be long; log lines show the start only.
std::string ShortKey(const std::string& key) {
    constexpr std::size_t kMax = 64;
    return key.size() <= kMax ? key : key.substr(0, kMax) + "...";
}

// JSON has no NaN or infinity, so these become strings that ValueFromJson turns back. Other floats
// widen to double without loss, so narrowing them on load gives the same float.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

// The type is stored beside the value because a JSON number alone would not tell the int 1 from
// the float 1.
json ValueToJson(const PreferenceStore::Value& v) {
    json e = json::object();
    if (const int* i = std::get_if<int>(&v)) {
        e["type"] = "int";
        e["value"] = *i;
    } else if (const float* f = std::get_if<float>(&v)) {
        e["type"] = "float";
        e["value"] = FloatToJson(*f);
    } else {
        e["type"] = "string";
        e["value"] = std::get<std::string>(v);
    }
    return e;
}

// Reads one entry; on failure returns false and says why in `why`.
bool ValueFromJson(const json& e, PreferenceStore::Value& out, std::string& why) {
    if (!e.is_object()) {
        why = "not an object";
        return false;
    }
    const auto t = e.find("type");
    const auto v = e.find("value");
    if (t == e.end() || !t->is_string()) {
        why = "no type";
        return false;
    }
    if (v == e.end()) {
        why = "no value";
        return false;
    }
    const auto& type = t->get_ref<const std::string&>();
    if (type == "int") {
        // The parser holds non-negative integers as unsigned and negative ones as signed, so each
        // kind has its own range check. 3000000000 is above 2147483647 and ends at the error
        // below, as does 1.5, which is neither.
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                out = static_cast<int>(u);
                return true;
            }
        } else if (v->is_number_integer()) {
            const auto i = v->get<std::int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(i);
                return true;
            }
        }
        why = "int value is not a 32-bit integer";
        return false;
    }
    if (type == "float") {
        if (v->is_number()) {
            const auto d = v->get<double>();
            // The range is checked before the cast, because converting a double beyond float's
            // range is undefined.
            if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX)) {
                out = static_cast<float>(d);
                return true;
            }
        } else if (v->is_string()) {
            const auto& s = v->get_ref<const std::string&>();
            if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
            if (s == "inf") out = std::numeric_limits<float>::infinity();
            if (s == "-inf") out = -std::numeric_limits<float>::infinity();
            if (s == "nan" || s == "inf" || s == "-inf") return true;
        }
        why = "float value is not a float";
        return false;
    }
    if (type == "string") {
        if (v->is_string()) {
            out = v->get<std::string>();
            return true;
        }
        why = "string value is not a string";
        return false;
    }
    why = "unknown type '" + ShortKey(type) + "'";
    return false;
}

// Set uses this to skip needless disk writes. Values of different types are never the same, so int
// 1 replaced by float 1 is still written.
bool SameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        // Bitwise, so that NaN equals itself and -0 differs from 0.
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Writes `data` to `fd` in full; false with errno set on failure.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // write may take only part of the data, so the loop moves on by what was taken; a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Together with the process id, this keeps temporary names apart when several stores or threads
// write at once.
std::atomic<unsigned> g_tempCounter{0};

// Replaces `file` with `data` atomically: temporary file in the same folder, fsync, rename, and an
// fsync of the folder so the rename itself is durable. On failure `error` says what went wrong and
// no temporary file is left behind.
bool AtomicWrite(const fs::path& file, const std::string& data, std::string& error) {
    const fs::path dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            error = "cannot create folder '" + dir.string() + "': " + ec.message();
            return false;
        }
    }
    // concat extends the file name instead of adding a folder level: "prefs.json" becomes
    // something like "prefs.json.tmp.1234.0". Staying in the same folder keeps the rename within
    // one file system, which it needs to be atomic.
    const fs::path tmp = fs::path(file).concat(".tmp." + std::to_string(::getpid()) + "." +
                                               std::to_string(g_tempCounter.fetch_add(1)));
    // O_EXCL makes the open fail if the name is already taken, so another writer's temporary file
    // is never truncated.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create '" + tmp.string() + "': " + ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, data);
    // errno is turned into text at once, before the close below can overwrite it.
    if (!ok) error = "cannot write '" + tmp.string() + "': " + ErrnoText(errno);
    // The data must reach the device before the rename; otherwise a power loss could leave the new
    // name on incomplete contents.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = "cannot flush '" + tmp.string() + "': " + ErrnoText(errno);
    }
    // The descriptor is closed on failure too, but a close error is reported only when nothing
    // failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot close '" + tmp.string() + "': " + ErrnoText(errno);
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = "cannot rename over '" + file.string() + "': " + ErrnoText(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);  // best effort: the file itself is complete either way
        ::close(dfd);
    }
    return true;
}

}  // namespace

// Load takes no lock, as no other thread can know the object while it is being constructed.
PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) Load();
}

// Reads the file without ever writing to it. Problems only set corruptOnDisk_, and WriteLocked
// makes the backup later, so a run that changes nothing leaves the file as found.
void PreferenceStore::Load() {
    const std::string backup = file_.string() + ".corrupt";
    auto corrupt = [&](const std::string& why) {
        values_.clear();
        corruptOnDisk_ = true;
        Log::Warn(
            "PlayerPrefs: '{}' is corrupt ({}); reading it as empty. The file is kept as '{}' "
            "before the next write.",
            file_.string(), why, backup);
    };

    std::error_code ec;
    const auto status = fs::status(file_, ec);
    // This comes before the check of `ec`, because a missing file may set `ec` as well and would
    // then be taken for corrupt.
    if (status.type() == fs::file_type::not_found) return;  // first run: nothing stored yet
    if (ec) {
        corrupt("cannot inspect it: " + ec.message());
        return;
    }
    if (status.type() != fs::file_type::regular) {
        corrupt("not a regular file");
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    // An empty file passes the stream checks and is caught by the parse below as invalid JSON.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        corrupt("cannot read it");
        return;
    }

    // With exceptions off, a syntax error yields a discarded value, tested on the next line,
    // instead of a throw out of the constructor.
    const json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return corrupt("not valid JSON");
    if (!doc.is_object()) return corrupt("not a JSON object");
    // The version must be a JSON integer: 1 is accepted, while 1.0 and "1" are not.
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kFormatVersion)
        return corrupt("missing or unknown version");
    const auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) return corrupt("no entries object");

    std::size_t bad = 0;
    std::string firstBad;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        Value v;
        std::string why;
        if (ValueFromJson(it.value(), v, why)) {
            values_.emplace(it.key(), std::move(v));
        } else {
            // Only the first reason is kept, so a file with many bad entries still gives a single
            // log line.
            if (bad++ == 0) firstBad = "'" + ShortKey(it.key()) + "': " + why;
        }
    }
    if (bad > 0) {
        // The refused entries are not in values_, so the next write would drop them from the file;
        // the flag has the original copied first.
        corruptOnDisk_ = true;
        Log::Warn(
            "PlayerPrefs: '{}' has {} invalid entr{} (first {}); kept the other {} values. The file "
            "is kept as '{}' before the next write.",
            file_.string(), bad, bad == 1 ? "y" : "ies", firstBad, values_.size(), backup);
    }
}

// The caller must hold mutex_, and since that mutex is not recursive, nothing here may call the
// public methods that lock it. Returns true once the file matches the map, or at once for a store
// without a file.
bool PreferenceStore::WriteLocked() {
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    if (corruptOnDisk_) {
        const fs::path backup = fs::path(file_).concat(".corrupt");
        std::error_code ec;
        // An earlier backup of the same name is overwritten, so only the latest corrupt file is
        // kept.
        fs::copy_file(file_, backup, fs::copy_options::overwrite_existing, ec);
        // A failed copy stops the write only while the original still exists; if it has gone
        // meanwhile, there is nothing left to preserve.
        if (ec && fs::exists(file_)) {
            // Never write over a file we could not set aside; the values stay in memory.
            Log::Error("PlayerPrefs: cannot keep the corrupt file as '{}' ({}); not writing '{}'",
                       backup.string(), ec.message(), file_.string());
            return false;
        }
        if (!ec) Log::Info("PlayerPrefs: kept the corrupt file as '{}'", backup.string());
        // Cleared as soon as the copy is made, so a retry after a failed write does not copy
        // again.
        corruptOnDisk_ = false;
    }

    // Starting from an explicit object makes an empty map write {} and not null, which Load would
    // refuse.
    json entries = json::object();
    for (const auto& [key, value] : values_) entries[key] = ValueToJson(value);
    json doc = {{"version", kFormatVersion}, {"entries", std::move(entries)}};
    // Keys and strings are checked on the way in; `replace` only guards against a crash.
    const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    std::string error;
    if (!AtomicWrite(file_, text, error)) {
        if (!writeFailLogged_) Log::Error("PlayerPrefs: saving failed, values kept in memory: {}", error);
        writeFailLogged_ = true;
        // dirty_ is left as it was, so after a change the next setter, delete or Save comes back
        // here.
        return false;
    }
    if (writeFailLogged_) Log::Info("PlayerPrefs: saving '{}' works again", file_.string());
    writeFailLogged_ = false;
    dirty_ = false;
    return true;
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    // get_if gives null when the key holds another type. Nothing is converted: a key stored as the
    // float 3 reads here as `def`.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

// Returns a copy, so the result stays valid after the lock is released and the entry changes.
std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

std::size_t PreferenceStore::size() const {
    std::lock_guard lock(mutex_);
    return values_.size();
}

bool PreferenceStore::hasUnsavedCorruptFile() const {
    std::lock_guard lock(mutex_);
    return corruptOnDisk_;
}

// All setters end here. Input is checked before the lock is taken, and refused input leaves both
// the map and the file untouched.
bool PreferenceStore::Set(const std::string& key, Value value) {
    if (!IsValidUtf8(key)) {
        // The key is left out of this message because it is not printable text; the next warning
        // can show it, as it has passed the check by then.
        Log::Warn("PlayerPrefs: refused a key that is not valid UTF-8");
        return false;
    }
    if (const auto* s = std::get_if<std::string>(&value); s && !IsValidUtf8(*s)) {
        Log::Warn("PlayerPrefs: refused the value of '{}': not valid UTF-8", ShortKey(key));
        return false;
    }
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Setting an equal value costs no disk write, unless an earlier write failed and is still
    // pending; then this call doubles as a retry.
    if (it != values_.end() && SameValue(it->second, value)) return dirty_ ? WriteLocked() : true;
    values_.insert_or_assign(key, std::move(value));
    dirty_ = true;
    return WriteLocked();
}

// The parameter's type picks the alternative of Value, and with it the type later written to the
// file. The float and string setters work the same way.
bool PreferenceStore::SetInt(const std::string& key, int value) {
    return Set(key, value);
}
bool PreferenceStore::SetFloat(const std::string& key, float value) {
    return Set(key, value);
}
bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    return Set(key, value);
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Deleting an absent key counts as success, but still retries a pending write.
    if (values_.erase(key) == 0) return dirty_ ? WriteLocked() : true;
    dirty_ = true;
    return WriteLocked();
}

// Writes even when the map was already empty. The file stays in place, with an empty entries
// object.
bool PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    dirty_ = true;
    return WriteLocked();
}

bool PreferenceStore::Save() {
    std::lock_guard lock(mutex_);
    // A corrupt file alone is reason enough to write: it is set aside and replaced by the values
    // that could be read.
    if (!dirty_ && !corruptOnDisk_) return true;
    return WriteLocked();
}

// ---- static facade ----------------------------------------------------------------------------

namespace {
// Borrowed, never deleted here: the store must outlive its use, until SetStore is given another
// one or null.
PreferenceStore* g_store = nullptr;
bool g_missingLogged = false;

// Finds the store for one facade call. The flag is shared by all of them, so the warning names
// only the first call that found no store.
PreferenceStore* Current(const char* call) {
    if (g_store) return g_store;
    if (!g_missingLogged) {
        Log::Warn("PlayerPrefs::{}: no preference store (no World running); calls return defaults", call);
        g_missingLogged = true;
    }
    return nullptr;
}
}  // namespace

void PlayerPrefs::SetStore(PreferenceStore* store) {
    g_store = store;
    // Installing a store arms the warning again, so calls made after it is removed are reported
    // once more.
    if (store) g_missingLogged = false;
}
PreferenceStore* PlayerPrefs::GetStore() {
    return g_store;
}

int PlayerPrefs::GetInt(const std::string& key, int def) {
    auto* s = Current("GetInt");
    return s ? s->GetInt(key, def) : def;
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
    auto* s = Current("GetFloat");
    return s ? s->GetFloat(key, def) : def;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    auto* s = Current("GetString");
    return s ? s->GetString(key, def) : def;
}
bool PlayerPrefs::HasKey(const std::string& key) {
    auto* s = Current("HasKey");
    return s && s->HasKey(key);
}
// The facade's setters and deletes drop the store's bool result, so a refused value or failed
// write shows only in the log. Code that must know has to call the store itself.
void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (auto* s = Current("SetInt")) s->SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (auto* s = Current("SetFloat")) s->SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (auto* s = Current("SetString")) s->SetString(key, value);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (auto* s = Current("DeleteKey")) s->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    if (auto* s = Current("DeleteAll")) s->DeleteAll();
}
void PlayerPrefs::Save() {
    if (auto* s = Current("Save")) s->Save();
}

}  // namespace engine
