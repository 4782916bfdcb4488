/*
 * Builds clips that carry a sample count, channel count and frequency, either from code through
 * the Create functions or from assets through LoadClip. LoadClip tries a WAV file first and then a
 * text asset, which may hold WAV bytes or JSON. WAV bytes from both sources go through ClipFromWav
 * to ParseWavHeader, which walks the chunks until it can work out a duration; the JSON branch
 * multiplies seconds by frequency instead. Counts are clamped to the int range before they are
 * narrowed.
 */
#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

// Out-of-range arguments are replaced, not reported: a negative length becomes 0, a channel count
// below 1 becomes 1 and a frequency below 1 becomes 44100. length() therefore always divides by a
// positive frequency. The sample count is per channel, so channels do not affect the length.
AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : samples_(lengthSamples < 0 ? 0 : lengthSamples),
      channels_(channels < 1 ? 1 : channels),
      frequency_(frequency < 1 ? 44100 : frequency) {
    SetName(std::move(name));
}

// Ownership moves into the current RuntimeAssets; the caller gets a plain pointer and must not
// delete it.
AudioClip* AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency, bool /*stream*/) {
    return RuntimeAssets::Current().Adopt(
        std::make_unique<AudioClip>(std::move(name), lengthSamples, channels, frequency));
}

AudioClip* AudioClip::CreateWithLength(std::string name, float seconds) {
    // The order of the arguments matters: with 0.0 first, std::max returns 0.0 for NaN as well as
    // for negative lengths.
    double s = std::max(0.0, static_cast<double>(seconds)) * 44100.0;
    // The limit is tested before rounding because the cast could not hold a larger value; it is
    // reached at about 48,696 seconds. For example, 1.5 seconds give 66150 samples.
    int samples = s >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(std::lround(s));
    return Create(std::move(name), samples, 1, 44100);
}

namespace {
// Assembles the value byte by byte, so the result does not depend on the host's byte order. Going
// through unsigned char prevents sign extension. The caller must make sure four bytes exist at the
// offset. Bytes 44 AC 00 00 in hex give 44100.
uint32_t Le32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
uint16_t Le16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
}  // namespace

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones, and returns at the first
// "data" chunk. The overall size stored in bytes 4 to 7 is not consulted.
std::optional<WavInfo> ParseWavHeader(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    WavInfo info;
    bool haveFmt = false;
    size_t at = 12;
    // Requires a complete 8-byte chunk header, which also keeps the subtraction for the available
    // bytes from wrapping below zero.
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint32_t size = Le32(b, at + 4);
        size_t body = at + 8;
        size_t available = b.size() - body;
        if (id == "fmt ") {
            // Only the first 16 bytes are read; a longer "fmt " chunk is fine, as its remainder is
            // skipped by its size.
            if (size < 16 || available < 16) return std::nullopt;
            info.format = Le16(b, body);
            info.channels = Le16(b, body + 2);
            info.sampleRate = static_cast<int>(std::min<uint32_t>(Le32(b, body + 4), std::numeric_limits<int>::max()));
            info.byteRate = Le32(b, body + 8);
            info.blockAlign = Le16(b, body + 12);
            info.bitsPerSample = Le16(b, body + 14);
            if (info.channels == 0 || info.sampleRate == 0) return std::nullopt;
            haveFmt = true;
        } else if (id == "data") {
            // Without the format fields the byte count cannot be turned into a duration.
            if (!haveFmt) return std::nullopt;
            info.dataBytes = static_cast<uint32_t>(std::min<uint64_t>(size, available));
            bool pcmLike = info.format == 1 || info.format == 3 || info.format == 0xFFFE;
            if (pcmLike && info.blockAlign > 0) {
                // Block align is the size of one sample across all channels, and a trailing
                // partial frame is dropped. With 176400 data bytes and a block align of 4 this
                // gives 44100 frames, or 1 second at 44100 Hz.
                info.frames = info.dataBytes / static_cast<uint32_t>(info.blockAlign);
                info.seconds = static_cast<double>(info.frames) / info.sampleRate;
            } else if (info.byteRate > 0) {
                // Other formats have no fixed bytes per frame, so time comes from the byte rate
                // and frames follow from it: 40000 bytes at 16000 per second are 2.5 seconds, or
                // 55125 frames at 22050 Hz.
                info.seconds = static_cast<double>(info.dataBytes) / info.byteRate;
                info.frames = static_cast<int64_t>(info.seconds * info.sampleRate);
            } else {
                return std::nullopt;
            }
            return info;
        }
        // Chunks are padded to an even size.
        uint64_t next = static_cast<uint64_t>(body) + size + (size & 1u);
        // The sum is 64-bit, so a huge chunk size cannot wrap around and send the walk backwards.
        if (next > b.size()) return std::nullopt;
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
}

namespace {

std::string LastSegment(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::unique_ptr<AudioClip> ClipFromWav(std::string_view path, std::string_view bytes) {
    auto info = ParseWavHeader(bytes);
    if (!info) {
        Log::Warn("AudioClip '{}': not a readable WAV header", path);
        return nullptr;
    }
    // A data chunk can hold up to 2^32 - 1 bytes, so with one byte per frame the count may exceed
    // an int.
    int frames = static_cast<int>(std::min<int64_t>(info->frames, std::numeric_limits<int>::max()));
    return std::make_unique<AudioClip>(LastSegment(path), frames, info->channels, info->sampleRate);
}

// A WAV file that exists but cannot be read yields null without falling back to the text asset. If
// neither source exists, null is returned with no message from here.
std::unique_ptr<Object> LoadClip(ResourceCache& cache, std::string_view path) {
    std::unique_ptr<AudioClip> clip;
    if (auto wav = cache.ReadAssetFile("Resources/" + std::string(path) + ".wav")) {
        clip = ClipFromWav(path, *wav);
    } else if (TextAsset* text = cache.LoadText(path)) {
        const std::string& t = text->text();
        if (t.size() >= 4 && std::string_view(t).substr(0, 4) == "RIFF") {
            clip = ClipFromWav(path, t);
        } else {
            auto j = nlohmann::json::parse(t, nullptr, false);
            const nlohmann::json* body = j.is_object() && j.contains("audio") ? &j["audio"] : nullptr;
            const nlohmann::json* length = nullptr;
            if (body && body->is_object()) {
                auto it = body->find("length");
                // Zero is a valid length, a negative one is not. The pointer refers into the
                // parsed JSON, which stays alive until the clip is built.
                if (it != body->end() && it->is_number() && it->get<double>() >= 0.0) length = &*it;
            }
            if (!length) {
                Log::Warn("AudioClip '{}': not a {{\"audio\": {{\"length\": seconds}}}} file", path);
                return nullptr;
            }
            // Unlike the length, these fields never reject the file: a value that is not an
            // integer from 1 to 1,000,000 gives the fallback, so a frequency of 2000000 is read as
            // 44100.
            auto intOr = [&](const char* key, int fallback) {
                auto it = body->find(key);
                return it != body->end() && it->is_number_integer() && it->get<int64_t>() > 0 &&
                               it->get<int64_t>() <= 1'000'000
                           ? it->get<int>()
                           : fallback;
            };
            int frequency = intOr("frequency", 44100);
            int channels = intOr("channels", 1);
            // Clamped while still a double, so the later narrowing to int stays in range.
            double samples = std::min(length->get<double>() * frequency, static_cast<double>(std::numeric_limits<int>::max()));
            clip = std::make_unique<AudioClip>(LastSegment(path), static_cast<int>(std::llround(samples)), channels, frequency);
        }
    }
    // The asset path keeps the full path, while the clip's name is only its last segment:
    // "Sounds/Grass" is named "Grass".
    if (clip) clip->SetAssetPath(std::string(path));
    return clip;
}

[[maybe_unused]] const bool kClipLoader = [] {
    ResourceCache::RegisterLoader(typeid(AudioClip), &LoadClip);
    return true;
}();

}  // namespace
}  // namespace engine
