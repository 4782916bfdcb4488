// WAV headers: the header reader on any bytes, and audio clip assets as Resources loads them (a
// text asset that starts with "RIFF" is a WAV file, anything else {"audio": {...}} JSON).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string bytes(fuzz::Text(data, size));
    if (const auto info = ParseWavHeader(bytes)) {
        if (info->channels <= 0 || info->sampleRate <= 0 || info->frames < 0 || !std::isfinite(info->seconds) ||
            info->seconds < 0 || info->dataBytes > bytes.size())
            std::abort();
    }
    World world;
    Resources::RegisterText("Fuzz/Clip", bytes);
    if (AudioClip* clip = Resources::Load<AudioClip>("Fuzz/Clip")) {
        if (!std::isfinite(clip->length()) || clip->length() < 0 || clip->samples() < 0 || clip->channels() <= 0 ||
            clip->frequency() <= 0)
            std::abort();
    }
    return 0;
}
