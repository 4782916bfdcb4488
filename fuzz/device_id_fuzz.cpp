// The device identifier file (<data dir>/device_id) as the device info reads it: whatever it
// holds, the identifier handed out is a valid one, the file's own when that is valid, and it is
// what the file holds afterwards.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/World.h"
#include "platform/Device.h"
#include "platform/DeviceFiles.h"

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static engine::World world(engine::WorldOptions{{}, fuzz::ScratchDir(), nullptr, 1});
    const auto file = world.dataDir() / platform::DeviceInfo::kIdFileName;
    const std::string_view input = fuzz::Text(data, size);
    fuzz::WriteFile(file, input);
    platform::DeviceInfo device(world);
    const std::string id = device.deviceUniqueIdentifier();
    if (!platform::DeviceInfo::IsValidIdentifier(id)) std::abort();
    if (platform::DeviceInfo::IsValidIdentifier(Trimmed(input)) && id != Trimmed(input)) std::abort();
    const auto kept = platform::ReadWholeFile(file);
    if (!kept || Trimmed(*kept) != id) std::abort();
    return 0;
}
