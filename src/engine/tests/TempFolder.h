#pragma once
// A folder of one test's own, for the test programs of every folder: created empty under the
// system's temporary folder with a name that no other process can hold at the same time (mkdtemp),
// and removed with everything in it when the object goes. Tests that run beside each other (ctest
// -j, other checkouts on the same machine, repeated runs) never share or remove each other's files.
//
//   tavik::test::TempFolder dir("prefs");
//   PreferenceStore store(dir / "prefs.json");
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tavik::test {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "tavik") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder '" + pattern + "': " + std::strerror(errno));
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    template <class P>
    std::filesystem::path operator/(const P& p) const {
        return path_ / p;
    }

private:
    std::filesystem::path path_;
};

}  // namespace tavik::test
