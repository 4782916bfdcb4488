/*
 * Reads, replaces and appends to whole files, and reports a failure as a return value with a text.
 * Both writers first create the parent folder and then pass their data through one loop that copes
 * with short writes. Replacing goes through a temporary file and a rename, while appending writes
 * to the target itself.
 */
#include "platform/DeviceFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int e) {
    return std::error_code(e, std::generic_category()).message();
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken. On failure
// errno is left for the caller's message. Empty data succeeds without a write.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool MakeFolder(const fs::path& file, std::string& error) {
    const fs::path folder = file.parent_path();
    // A bare file name has no parent folder and lands in the current directory.
    if (folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder '" + folder.string() + "': " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error) {
    std::error_code ec;
    // Also turns away folders, which an ifstream may be able to open. An empty regular file is a
    // success and gives an empty string.
    if (!fs::is_regular_file(file, ec)) {
        if (error) *error = "no file '" + file.string() + "'";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open '" + file.string() + "'";
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read '" + file.string() + "'";
        return std::nullopt;
    }
    return std::move(out).str();
}

bool WriteFileAtomically(const fs::path& file, std::string_view data, std::string& error) {
    if (!MakeFolder(file, error)) return false;
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep writers in different processes and threads apart. The
    // same folder means the same file system, which rename() needs.
    const fs::path tmp =
        file.string() + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create '" + tmp.string() + "': " + ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, data);
    if (!ok) error = "cannot write '" + tmp.string() + "': " + ErrnoText(errno);
    // The data has to reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (ok && ::fsync(fd) != 0) {
        error = "cannot flush '" + tmp.string() + "': " + ErrnoText(errno);
        ok = false;
    }
    // close() runs even after an earlier failure, so the descriptor is not leaked, but its error
    // is reported only if it is the first.
    if (::close(fd) != 0 && ok) {
        error = "cannot close '" + tmp.string() + "': " + ErrnoText(errno);
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        error = "cannot rename over '" + file.string() + "': " + ErrnoText(errno);
        ok = false;
    }
    if (!ok) {
        std::error_code ec;
        fs::remove(tmp, ec);
    }
    return ok;
}

bool AppendToFile(const fs::path& file, std::string_view data, std::string& error) {
    if (!MakeFolder(file, error)) return false;
    // O_APPEND puts each write at the current end of the file, even when another process appends
    // too. A failure part way can leave some of the data in place.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open '" + file.string() + "': " + ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, data);
    if (!ok) error = "cannot write '" + file.string() + "': " + ErrnoText(errno);
    ::close(fd);
    return ok;
}

}  // namespace platform
