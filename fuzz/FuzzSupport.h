// Small helpers shared by the fuzz targets: quiet logs, a scratch folder of the process's own, and
// whole-file writes. Nothing here may throw into libFuzzer.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/Log.h"

namespace fuzz {

// Log lines are still formatted (so their arguments are exercised) but never printed.
inline void Quiet() {
    static const bool once = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)once;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own, removed at exit: in memory (/dev/shm) where there is one, so that
// the flushes of atomic writes cost nothing, else under the system's temporary folder. Parallel
// fuzzing jobs each get theirs.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "tavik_fuzz_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::filesystem::path made(pattern);
        static const std::filesystem::path forRemoval = made;
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(forRemoval, e);
        });
        return made;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

}  // namespace fuzz
