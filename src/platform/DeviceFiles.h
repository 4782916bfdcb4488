#pragma once
// Small file helpers for the device's writable data (bundle cache, device identifier, analytics
// log). Failures are values with an error text; nothing throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole file; none when it is missing or unreadable (`error` says which when given).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error = nullptr);

// Replaces `file` with `data`: a temporary file beside it, flushed, then renamed over the old one,
// so the file is always either the old or the new content. Creates the folder when needed.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& error);

// Appends to `file` (created when missing).
bool AppendToFile(const std::filesystem::path& file, std::string_view data, std::string& error);

}  // namespace platform
