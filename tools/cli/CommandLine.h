// The command-line conventions of the project's programs (tavik, the game server and its tools, the
// road's checks), on CLI11:
// - --help and --version print to standard output and end the program with status 0;
// - a usage error (an unknown option, a missing or malformed value, a value out of its range, a
//   folder that does not exist, an output that cannot be written) ends it with status 2 and one
//   line on standard error that names the program and the option or value at fault, e.g.
//   "tavik: --frames: wants 0 or more, not -5 (see tavik --help)";
// - values are checked before any long work, outputs included.
#pragma once

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#ifndef TAVIK_VERSION
#define TAVIK_VERSION "0"
#endif

namespace tavik::cli {

inline constexpr int kUsageError = 2;

// Prints "NAME: MESSAGE (see NAME --help)" on standard error and gives the usage error's status.
inline int UsageError(const std::string& name, const std::string& message) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), message.c_str(), name.c_str());
    return kUsageError;
}

// Sets --version ("NAME VERSION", then DETAIL when given) and the one-line usage error on app.
inline void Conventions(CLI::App& app, const std::string& name, const std::string& detail = {}) {
    app.name(name);
    app.set_version_flag("--version", name + " " + TAVIK_VERSION + (detail.empty() ? "" : " " + detail),
                         "Print the program's version and exit");
    app.failure_message([name](const CLI::App*, const CLI::Error& e) {
        std::string line = e.what();
        for (char& c : line)
            if (c == '\n') c = ' ';
        return name + ": " + line + " (see " + name + " --help)\n";
    });
}

// Parses the command line. Gives the status to end with when the program is not to go on (--help,
// --version: 0; a usage error: 2), nothing when it is.
inline std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == static_cast<int>(CLI::ExitCodes::Success) ? 0 : kUsageError;
    }
    return std::nullopt;
}

namespace detail {

inline std::string Number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The value as a number, or the words that say it is none.
inline std::optional<double> ParseNumber(const std::string& text, std::string* error) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    *error = "wants a number, not '" + text + "'";
    return std::nullopt;
}

}  // namespace detail

// A number for which ok holds; else "wants WANTS, not TEXT".
inline CLI::Validator NumberCheck(std::function<bool(double)> ok, const std::string& wants) {
    return CLI::Validator(
        [ok, wants](std::string& text) {
            std::string error;
            const auto v = detail::ParseNumber(text, &error);
            if (!v) return error;
            return ok(*v) ? std::string() : "wants " + wants + ", not " + text;
        },
        wants);
}

// A number at least lo: "wants 0 or more, not -5".
inline CLI::Validator AtLeast(double lo) {
    return NumberCheck([lo](double v) { return v >= lo; }, detail::Number(lo) + " or more");
}

// A number above lo: "wants more than 0, not 0".
inline CLI::Validator MoreThan(double lo) {
    return NumberCheck([lo](double v) { return v > lo; }, "more than " + detail::Number(lo));
}

// A number from lo to hi: "wants 0 to 31, not 40".
inline CLI::Validator Between(double lo, double hi) {
    return NumberCheck([lo, hi](double v) { return v >= lo && v <= hi; },
                       detail::Number(lo) + " to " + detail::Number(hi));
}

// A path of one kind that exists: "no folder '/x/assets'", "'/x' is not a file".
inline CLI::Validator Existing(std::filesystem::file_type type, const std::string& kind,
                               const std::string& label) {
    return CLI::Validator(
        [type, kind](std::string& text) {
            std::error_code ec;
            const std::filesystem::file_status status = std::filesystem::status(text, ec);
            if (status.type() == type) return std::string();
            if (std::filesystem::exists(status)) return "'" + text + "' is not a " + kind;
            return "no " + kind + " '" + text + "'";
        },
        label);
}

inline CLI::Validator ExistingFolder() {
    return Existing(std::filesystem::file_type::directory, "folder", "FOLDER");
}
inline CLI::Validator ExistingFile() {
    return Existing(std::filesystem::file_type::regular, "file", "FILE");
}

// Why the file at path cannot be written, or nothing when it can (it need not exist yet; its folder
// must, and be writable): "cannot write '/x/events.json': no folder '/x'".
inline std::string CannotWrite(const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path(text);
    if (fs::is_directory(path, ec)) return "cannot write '" + text + "': it is a folder";
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec))
        return "cannot write '" + text + "': no folder '" + folder.string() + "'";
    const std::string target = fs::exists(path, ec) ? text : folder.string();
    if (::access(target.c_str(), W_OK) != 0) return "cannot write '" + text + "': " + std::strerror(errno);
    return {};
}

// An output file, checked when the command line is read so that a long run does not fail at its end.
inline CLI::Validator WritableFile() {
    return CLI::Validator([](std::string& text) { return CannotWrite(text); }, "FILE");
}

// A required input file: --NAME FILE, which must exist.
inline CLI::Option* RequiredFile(CLI::App& app, const std::string& name, std::string& value,
                                 const std::string& help) {
    return app.add_option(name, value, help)->required()->check(ExistingFile());
}

// A SQLite store: a file that can be written, or ":memory:".
inline CLI::Validator StoreFile() {
    return CLI::Validator(
        [](std::string& text) { return text == ":memory:" ? std::string() : CannotWrite(text); },
        "FILE|:memory:");
}

}  // namespace tavik::cli
