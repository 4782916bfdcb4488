#pragma once
// The asset root of the benchmark programs.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tavik::bench {

// $TAVIK_ASSETS, else the source tree's assets/ (this file's path may be relative to the build
// folder when a compiler cache rewrites it, so the folders above the program are tried too).
inline std::filesystem::path AssetRoot() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("TAVIK_ASSETS")) return env;
    const fs::path fromSource = fs::path(__FILE__).parent_path().parent_path() / "assets";
    if (fs::exists(fromSource / "Resources")) return fromSource;
    std::error_code ec;
    for (fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path(); !ec && dir.has_relative_path();
         dir = dir.parent_path())
        if (fs::exists(dir / "assets" / "Resources")) return dir / "assets";
    return fromSource;
}

}  // namespace tavik::bench
