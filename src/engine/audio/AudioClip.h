#pragma once
// Audio clips: a name and a length; no samples are kept. Loaded by Resources::Load<AudioClip>(path)
// from, in this order:
//   * assets/Resources/PATH.wav — the length comes from the RIFF/WAVE header ("fmt " and "data"
//     chunks); a file whose header is bad or cut off loads as nothing (with a log line);
//   * a sidecar assets/Resources/PATH.json {"audio": {"length": 1.5, "frequency": 44100,
//     "channels": 2}} (frequency and channels optional; the length in seconds, >= 0) — or text
//     registered in code under PATH holding either that JSON or the bytes of a WAV file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Asset.h"

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip : public Asset {
public:
    AudioClip(std::string name, int lengthSamples, int channels, int frequency);
    // A clip owned by the current World ("AudioClip.Create"); the stream flag is accepted only.
    static AudioClip* Create(std::string name, int lengthSamples, int channels, int frequency, bool stream = false);
    // A clip of the given length in seconds (at 44100 Hz, mono).
    static AudioClip* CreateWithLength(std::string name, float seconds);

    float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(samples_) / frequency_) : 0.0f; }
    int samples() const { return samples_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    AudioDataLoadState loadState() const { return AudioDataLoadState::Loaded; }
    bool LoadAudioData() { return true; }
    bool UnloadAudioData() { return true; }

private:
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
};

// What a WAV file's header says.
struct WavInfo {
    int format = 0;        // 1 PCM, 3 float, 0xFFFE extensible, others compressed
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    uint32_t byteRate = 0;
    uint32_t dataBytes = 0;  // of the "data" chunk (cut to what the file holds)
    int64_t frames = 0;      // samples per channel
    double seconds = 0;
};
// None for anything but a readable RIFF/WAVE header with a "fmt " chunk before a "data" chunk.
std::optional<WavInfo> ParseWavHeader(std::string_view bytes);

}  // namespace engine
