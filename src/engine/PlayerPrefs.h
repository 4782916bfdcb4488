#pragma once
// Device preferences: int, float and string values by key, kept in one JSON file.
//
// PreferenceStore does the work and can be used alone (tests build their own). Every change is written
// to disk at once, atomically: the new contents go to a temporary file in the same folder, which is
// flushed to the device and then renamed over the old file, so the file on disk is always either the
// old or the new complete document. A store built with an empty path keeps its values in memory only.
//
// Reading:
//   * a missing file reads as empty;
//   * a file that is not JSON or not of the expected shape reads as empty, and a file with some bad
//     entries keeps the good ones; either way one warning is logged, and before the first write the
//     original file is copied to "<file>.corrupt", so nothing is lost silently;
//   * a key read with another type than it was stored with gives the default;
//   * setting a key with another type replaces its value and type.
// Keys and string values must be valid UTF-8 (anything else is refused with a warning). Floats
// round-trip exactly (infinities and NaN too); ints are 32-bit.
//
// PlayerPrefs is the game's static facade; it reaches the current World's store through SetStore.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Loads `file` (see above). An empty path makes an in-memory store.
    explicit PreferenceStore(std::filesystem::path file = {});
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = {}) const;
    bool HasKey(const std::string& key) const;

    // Setters and deletes change the value in memory and write the file. They return false when the
    // input was refused (invalid UTF-8) or the write failed; in the latter case the value is kept in
    // memory and the next change or Save tries again.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    // Writes the file if something is not on disk yet. True when the file holds every value (always
    // true for an in-memory store).
    bool Save();

    const std::filesystem::path& path() const { return file_; }
    bool inMemory() const { return file_.empty(); }
    // True when the file read at construction was corrupt and has not been copied aside yet.
    bool hasUnsavedCorruptFile() const;
    std::size_t size() const;

private:
    bool Set(const std::string& key, Value value);
    void Load();
    bool WriteLocked();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;            // memory holds changes the file does not
    bool corruptOnDisk_ = false;    // the file on disk was corrupt and is not backed up yet
    bool writeFailLogged_ = false;  // one error line per run of failed writes
};

// Static facade over the current World's store. Without a store every call is a no-op returning the
// default (the first such call logs a warning).
class PlayerPrefs {
public:
    static void SetStore(PreferenceStore* store);
    static PreferenceStore* GetStore();

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = {});
    static bool HasKey(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
