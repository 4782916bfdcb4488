#pragma once
// Records read from stored JSON texts, kept with the text they came from: reading a row whose
// stored text is the one last seen copies the record instead of parsing the text. The store stays
// the only truth (a text that differs, after any write or a rolled-back one, is parsed afresh), so
// the memo needs no invalidation. Remember takes a record with the text just written for it, when
// the writer guarantees that the text reads back as exactly that record (a row that does not stay,
// as in a rolled-back transaction, leaves an entry that no read of the store's rows meets).
// Rows are named by `Key` (a row id, or a text key). Thread-safe; at most `capacity` entries.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/JsonRecord.h"

namespace gameserver {

template <class T, class Key = std::int64_t>
class ParseMemo {
public:
    explicit ParseMemo(std::size_t capacity = 8192) : capacity_(capacity) {}

    // The record of row `id` whose stored text is `text`; none (and why) when the text does not map.
    std::optional<T> Read(const Key& id, const std::string& text, std::string* error = nullptr) {
        {
            std::lock_guard lock(mutex_);
            if (auto it = entries_.find(id); it != entries_.end() && it->second.text == text)
                return it->second.value;
        }
        auto value = platform::FromJsonText<T>(text, error);
        if (value) Keep(id, text, *value);
        return value;
    }

    // `value` is what `text`, the text just stored for row `id`, reads as.
    void Remember(const Key& id, std::string text, T value) {
        std::lock_guard lock(mutex_);
        Put(id, std::move(text), std::move(value));
    }

private:
    void Keep(const Key& id, const std::string& text, const T& value) {
        std::lock_guard lock(mutex_);
        Put(id, text, value);
    }
    void Put(const Key& id, std::string text, T value) {
        if (entries_.size() >= capacity_ && !entries_.count(id)) entries_.clear();  // bounded, simply
        auto& e = entries_[id];
        e.text = std::move(text);
        e.value = std::move(value);
    }

    struct Entry {
        std::string text;
        T value;
    };
    const std::size_t capacity_;
    std::mutex mutex_;
    std::unordered_map<Key, Entry> entries_;
};

}  // namespace gameserver
