#pragma once
// The server clock of a test run: it may start at a given time and run on with the device clock,
// and a test may move it forward while the server runs by writing a number of seconds into an
// offset file, read again on every request (so "fought today" and the midnight countdown can be
// played across a change of the server's day).
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/DateTime.h"

namespace gameserver {

// The clock: `start` plus the device time elapsed since this call (the device clock itself without
// `start`), plus the seconds in `offsetFile` when it names one. A missing or unreadable file adds
// nothing (and logs once per kind of failure).
std::function<platform::DateTime()> MakeServerClock(std::optional<platform::DateTime> start,
                                                    std::optional<std::filesystem::path> offsetFile);

// The seconds written in an offset file; none when it is missing or holds no number.
std::optional<double> ReadClockOffset(const std::filesystem::path& file);

}  // namespace gameserver
