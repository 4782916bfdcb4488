#pragma once
// The stored profile's JSON text, written directly: every request that changes a player writes
// their profile while it holds the store's lock, so this writer keeps that short. It writes the
// same members with the same values as the record mapper (platform/JsonRecord.h), which reads the
// text back; only the order of the members may differ. A test holds the two to the same result, so
// a member added to one of the records shows up there until it is added here too.
//
// The text holds dates to the second, so the writer first brings each date of `profile` to what
// the text will read back as (cut to its second, within the calendar): afterwards the record is
// exactly what reading the text gives, and the memo of parsed profiles can keep it as it is.
// Text that is not UTF-8 cannot be written (std::runtime_error), as with the mapper.
#include <string>

#include "Rules.h"

namespace gameserver {

std::string ProfileText(ServerProfile& profile);

// A started mission's details, the same text as the record mapper writes for them (a game key's
// data, written on every start while the store's lock is held).
std::string DetailsText(const MissionDetails& details);

}  // namespace gameserver
