// The server clock of test runs: a start that runs on, and an offset file read on every call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "ServerClock.h"

namespace {

using gameserver::MakeServerClock;
using gameserver::ReadClockOffset;
using platform::DateTime;

struct TempFile {
    TempFile() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("tavik_clock_" + std::to_string(rd()) + std::to_string(rd()));
    }
    ~TempFile() { std::filesystem::remove(path); }
    void Write(const std::string& text) const { std::ofstream(path) << text; }
    std::filesystem::path path;
};

TEST(ServerClock, OffsetFileReadsSecondsOrNothing) {
    const struct {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {{"86400", 86400},      {" 3600.5\n", 3600.5}, {"-60", -60},         {"", std::nullopt},
                 {"abc", std::nullopt}, {"12x", std::nullopt}, {"nan", std::nullopt}};
    for (const auto& c : cases) {
        TempFile f;
        f.Write(c.text);
        EXPECT_EQ(ReadClockOffset(f.path), c.seconds) << '"' << c.text << '"';
    }
    TempFile missing;
    EXPECT_EQ(ReadClockOffset(missing.path), std::nullopt);
}

TEST(ServerClock, StartsWhereToldAndMovesWithTheOffsetFile) {
    const DateTime start = *DateTime::Parse("2026-12-27T23:59:30");
    TempFile offset;
    auto clock = MakeServerClock(start, offset.path);
    // No file yet: the start, plus the little time this test took.
    const DateTime first = clock();
    EXPECT_GE(first.ticks, start.ticks);
    EXPECT_LT((first - start).TotalSeconds(), 60);
    EXPECT_EQ(first.Day(), 27);
    // The test moves the server past midnight; the next read sees it.
    offset.Write("60");
    const DateTime moved = clock();
    EXPECT_EQ(moved.Day(), 28);
    EXPECT_GE((moved - first).TotalSeconds(), 60);
    // A broken file adds nothing (it is logged), and the clock goes on.
    offset.Write("tomorrow");
    EXPECT_EQ(clock().Day(), 27);
}

}  // namespace
