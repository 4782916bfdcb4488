// Audio: clip loading (WAV headers, JSON sidecars) and the playback timing of sources.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;

namespace {

// Writes the value low byte first, as RIFF files store numbers, whatever the byte order of the
// host: 16 becomes 10 00 00 00 in hex.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A WAV file: "fmt " (PCM), an optional chunk between, then "data" declaring declaredBytes and
// holding heldBytes zero bytes.
std::string Wav(int channels, int rate, int bits, uint32_t declaredBytes, uint32_t heldBytes,
                const std::string& between = {}) {
    // The body starts after the 8 bytes of "RIFF" and its size, so body.size() is the value the
    // RIFF size field needs. With no chunk between, the finished file has "WAVE" at byte 8, "fmt "
    // at 12, the format fields from 20 to 35 and "data" at 36. The cut-off cases below rely on
    // these offsets.
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, static_cast<uint16_t>(channels));
    Put32(body, static_cast<uint32_t>(rate));
    // Bytes per second, multiplied out before the division by 8: 8000 * 1 * 16 / 8 = 16000. The
    // block size on the next line follows the same rule and gives 2 for that format.
    Put32(body, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(body, static_cast<uint16_t>(channels * bits / 8));
    Put16(body, static_cast<uint16_t>(bits));
    body += between;
    body += "data";
    // The declared size is written as given, even when fewer bytes follow, so that a test can
    // build a file whose data was cut short.
    Put32(body, declaredBytes);
    body.append(heldBytes, '\0');
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// Builds a chunk whose declared size and real content may differ. Chunk("LIST", 3, 4) is an odd
// chunk of 3 bytes plus the pad byte that RIFF requires, while Chunk("LIST", 5000, 8) claims far
// more than the file holds.
std::string Chunk(const char* id, uint32_t size, uint32_t held) {
    std::string c = id;
    Put32(c, size);
    c.append(held, 'x');
    return c;
}

// Creates an object carrying one source, with a silent clip of the given length that needs no
// file. The object belongs to the current world, so the returned pointer is good only while that
// world and the object live. Nothing is started here; callers call Play themselves.
AudioSource* MakeSource(float clipSeconds, const char* name = "Speaker") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->SetClip(AudioClip::CreateWithLength(std::string(name) + "Clip", clipSeconds));
    return s;
}

}  // namespace

// ---------------------------------------------------------------- clips

TEST(AudioClipTest, WavHeaderGivesTheLengthAndBadHeadersGiveNothing) {
    // One second of sound: 16000 bytes at 8000 samples a second and 2 bytes a sample. The refused
    // cases are mostly cut from this string, at byte 10 (inside the RIFF header), byte 30 (inside
    // the format fields) and byte 36 (just before "data").
    const std::string good = Wav(1, 8000, 16, 16000, 16000);
    // Each row gives raw file bytes and the expected length. The stereo row has 88200 bytes at
    // 176400 bytes a second, so 0.5 s, and is right only if the reader skips the pad byte of the
    // odd chunk. The cut-short row counts the 4000 bytes held and not the 8000 declared, which
    // also gives 0.5 s.
    struct {
        const char* name;
        std::string bytes;
        double seconds;  // < 0: refused
    } cases[] = {
        {"mono 16-bit", good, 1.0},
        {"stereo with a padded odd chunk first",
         Wav(2, 44100, 16, 44100 * 4 / 2, 44100 * 4 / 2, Chunk("LIST", 3, 4)), 0.5},
        {"data cut short: what the file holds", Wav(1, 8000, 8, 8000, 4000), 0.5},
        {"empty", "", -1},
        {"cut inside RIFF header", good.substr(0, 10), -1},
        {"cut inside fmt", good.substr(0, 30), -1},
        {"not RIFF", "RIFX" + good.substr(4), -1},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), -1},
        {"no data chunk", good.substr(0, 36), -1},
        {"chunk runs past the end", Wav(1, 8000, 16, 100, 100, Chunk("LIST", 5000, 8)), -1},
        {"data before fmt", "RIFF" + std::string("\x10\0\0\0", 4) + "WAVEdata" + std::string(4, '\0'), -1},
        {"zero channels", Wav(0, 8000, 16, 100, 100), -1},
    };
    for (const auto& c : cases) {
        auto info = ParseWavHeader(c.bytes);
        if (c.seconds < 0) {
            EXPECT_FALSE(info) << c.name;
        } else {
            // An assertion and not an expectation, because the next line reads through info and
            // must not run when the header was refused.
            ASSERT_TRUE(info) << c.name;
            EXPECT_NEAR(info->seconds, c.seconds, 1e-9) << c.name;
        }
    }
}

// Takes clips by three routes: WAV files under the asset root, JSON text with an "audio" object,
// and WAV bytes registered as text. Load paths leave out both the Resources folder and the file
// extension.
TEST(AudioClipTest, LoadsFromWavFilesSidecarsAndRegisteredBytes) {
    namespace fs = std::filesystem;
    // Declared ahead of the world, so by reverse order of destruction it outlives the world that
    // reads files from it.
    const tavik::test::TempFolder dir("tavik-audio");
    const fs::path root = dir.path();
    fs::create_directories(root / "Resources" / "Sounds");
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything loads it. Binary mode keeps the bytes unchanged on platforms
        // that translate line ends. The data is 88200 bytes at 88200 bytes a second, which is 1 s.
        std::ofstream(root / "Resources" / "Sounds" / "Beep.wav", std::ios::binary)
            << Wav(2, 22050, 16, 22050 * 4, 22050 * 4);
        std::ofstream(root / "Resources" / "Sounds" / "Cut.wav", std::ios::binary)
            << Wav(1, 8000, 16, 10, 10).substr(0, 30);
    }
    WorldOptions options;
    options.assetRoot = root;
    World world(options);
    // Must exist before the loads below, since the warning about Cut.wav is looked up in it
    // afterwards.
    LogCapture log;

    AudioClip* beep = Resources::Load<AudioClip>("Sounds/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FLOAT_EQ(beep->length(), 1.0f);
    EXPECT_EQ(beep->channels(), 2);
    EXPECT_EQ(beep->frequency(), 22050);
    EXPECT_EQ(beep->name(), "Beep");
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Cut"), nullptr);
    EXPECT_TRUE(log.Contains("not a readable WAV header", LogLevel::Warn));

    Resources::RegisterText("Sounds/Shot", R"({"audio": {"length": 1.5, "frequency": 48000}})");
    // The same resource call takes WAV bytes as well as JSON. The string carries its own length,
    // so the zero bytes inside do not end it, and 4000 bytes at 16000 a second make the 0.25 s
    // expected below.
    Resources::RegisterText("Sounds/Raw", Wav(1, 8000, 16, 4000, 4000));
    Resources::RegisterText("Sounds/NoLength", R"({"audio": {}})");
    Resources::RegisterText("Sounds/Negative", R"({"audio": {"length": -2}})");
    AudioClip* shot = Resources::Load<AudioClip>("Sounds/Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->length(), 1.5f);
    EXPECT_EQ(shot->frequency(), 48000);
    ASSERT_NE(Resources::Load<AudioClip>("Sounds/Raw"), nullptr);
    EXPECT_FLOAT_EQ(Resources::Load<AudioClip>("Sounds/Raw")->length(), 0.25f);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/NoLength"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Negative"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Nowhere"), nullptr);
}

// ---------------------------------------------------------------- playback timing

struct TimingCase {
    // Also becomes the last part of the test's name, where GoogleTest accepts only letters, digits
    // and underscores.
    const char* name;
    float pitch;
    bool loop;
    float timeScale;
    double run;  // seconds of real time, 30 frames a second
    bool playing;
    // Expected clip position after the run, within 0.04 s. It is 0 for a clip that ran to its end
    // without looping.
    float time;
};

// GoogleTest finds this through the argument's namespace and uses it to show the parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds a new fixture for every parameter, so each case gets a world of its own.
class AudioTiming : public ::testing::TestWithParam<TimingCase> {
protected:
    World world;
};

// The expected position is run * pitch, wrapped at the 1 s clip length when looping: 0.4 s at
// pitch 2 gives 0.8, and 2.5 s looped gives 0.5. The time scale has no part in this, which the
// rows with scale 0 and 0.03 show.
TEST_P(AudioTiming, ClipTimeFollowsRealTimeAndPitch) {
    const auto& c = GetParam();
    AudioSource* s = MakeSource(1.0f);
    s->pitch = c.pitch;
    s->loop = c.loop;
    Time::SetTimeScale(c.timeScale);
    s->Play();
    world.RunFor(c.run);
    EXPECT_EQ(s->isPlaying(), c.playing);
    // The margin is slightly more than one frame of 1/30 s at pitch 1, since the position moves in
    // whole frames.
    EXPECT_NEAR(s->time(), c.time, 0.04f);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioTiming,
    ::testing::Values(TimingCase{"stops_at_the_clip_length", 1, false, 1, 1.1, false, 0},
                      TimingCase{"plays_until_then", 1, false, 1, 0.9, true, 0.9f},
                      TimingCase{"pitch_2_halves_the_time", 2, false, 1, 0.6, false, 0},
                      TimingCase{"pitch_2_midway", 2, false, 1, 0.4, true, 0.8f},
                      TimingCase{"pitch_half_doubles_it", 0.5f, false, 1, 1.5, true, 0.75f},
                      TimingCase{"loop_keeps_playing", 1, true, 1, 2.5, true, 0.5f},
                      TimingCase{"time_scale_0_plays_on", 1, false, 0, 0.6, true, 0.6f},
                      TimingCase{"slow_time_ends_in_real_time", 1, false, 0.03f, 1.1, false, 0},
                      TimingCase{"slow_time_with_pitch", 0.5f, false, 0.03f, 1.5, true, 0.75f}),
    [](const auto& info) { return std::string(info.param.name); });

class AudioTest : public ::testing::Test {
protected:
    World world;
};

// The first bang runs from 0 to 1.0 s, the second from 0.5 to 1.5 and the click from 0.5 to 0.7.
// The checks fall at 0.8 (two left), 1.1 (one left) and 1.6 (none left).
TEST_F(AudioTest, OneShotsOverlapAndEachEndsAfterItsClip) {
    // This 5 s clip is never played. isPlaying is therefore true below on account of the one-shots
    // alone, and time stays 0.
    AudioSource* s = MakeSource(5.0f);
    AudioClip* bang = AudioClip::CreateWithLength("Bang", 1.0f);
    AudioClip* click = AudioClip::CreateWithLength("Click", 0.2f);
    s->PlayOneShot(bang, 0.5f);
    world.RunFor(0.5);
    s->PlayOneShot(bang);
    s->PlayOneShot(click);
    EXPECT_EQ(s->oneShotCount(), 3);
    EXPECT_TRUE(s->isPlaying());
    world.RunFor(0.3);
    EXPECT_EQ(s->oneShotCount(), 2) << "the click ended";
    world.RunFor(0.3);
    EXPECT_EQ(s->oneShotCount(), 1) << "the first bang ended";
    EXPECT_TRUE(s->isPlaying());
    world.RunFor(0.5);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0) << "one-shots leave the clip alone";

    LogCapture log;
    s->PlayOneShot(nullptr);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_TRUE(log.Contains("without a clip", LogLevel::Warn));
}

TEST_F(AudioTest, PauseKeepsTheTimeAndStopRewinds) {
    AudioSource* s = MakeSource(1.0f);
    s->Play();
    world.RunFor(0.3);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Longer than the whole clip, so a pause that let time run on would show as a clip that has
    // ended.
    world.RunFor(1.0);
    EXPECT_NEAR(s->time(), 0.3f, 0.02f);
    s->Play();  // resumes a paused source
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 0.02f);
    s->Pause();
    s->UnPause();
    world.RunFor(0.5);
    EXPECT_NEAR(s->time(), 0.8f, 0.04f);
    world.RunFor(0.3);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    // At 3 s it would far outlast the 0.2 s run below, so the count of 0 after Stop shows that
    // Stop ends one-shots along with the main clip.
    s->PlayOneShot(AudioClip::CreateWithLength("Extra", 3));
    world.RunFor(0.2);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_FLOAT_EQ(s->time(), 0);

    s->SetTime(5);
    EXPECT_FLOAT_EQ(s->time(), 1.0f) << "clamped into the clip";
    s->Play();
    s->SetClip(AudioClip::CreateWithLength("Other", 2));
    EXPECT_FALSE(s->isPlaying()) << "a new clip stops the old one";
}

// A source counts as playing while it still waits for its delay. The delay ends at 0.5 s of real
// time, so the position is 0 at 0.4 s and about 0.3 at 0.8 s, and the clip is over by 1.6 s.
// Measured in game time, the wait alone would take more than 16 s at this scale.
TEST_F(AudioTest, DelayedPlayWaitsInRealTime) {
    AudioSource* s = MakeSource(1.0f);
    Time::SetTimeScale(0.03f);
    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying());
    world.RunFor(0.4);
    EXPECT_FLOAT_EQ(s->time(), 0);
    world.RunFor(0.4);
    EXPECT_NEAR(s->time(), 0.3f, 0.04f);
    world.RunFor(0.8);
    EXPECT_FALSE(s->isPlaying());
}

// In the game's slow time (time scale 0.03) sound still runs at its own pace: a clip of 2 s ends
// after 2 s of real time, while game time has moved on by only 0.06 s.
TEST_F(AudioTest, SlowTimeLeavesClipsTheirOwnLength) {
    Time::SetTimeScale(0.03f);
    AudioSource* s = MakeSource(2.0f);
    s->Play();
    AudioClip* shot = AudioClip::CreateWithLength("Shot", 2.0f);
    // Held by a Ref because the object goes away by itself when the clip ends; a plain pointer
    // could not be tested after that.
    Ref<AudioSource> atPoint = AudioSource::PlayClipAtPoint(shot, {0, 1, 0});
    world.RunFor(1.9);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.9f, 0.04f);
    EXPECT_TRUE(atPoint);
    world.RunFor(0.2);
    EXPECT_FALSE(s->isPlaying()) << "ended after 2 s of real time";
    EXPECT_FALSE(atPoint) << "its object went when the clip ended";
    EXPECT_NEAR(Time::time(), 2.1 * 0.03, 0.005);
}

// The pause is set before any frame has run, so sfx stands at exactly 0 while music moves on to
// 0.5. Afterwards the listener's volume multiplies the source's own, 0.8 * 0.5 = 0.4, except for
// music, which ignores it. A listener volume of 3 is clamped to 1.
TEST_F(AudioTest, ListenerPauseAndVolumeApplyUnlessIgnored) {
    AudioSource* music = MakeSource(10.0f, "Music");
    AudioSource* sfx = MakeSource(10.0f, "Sfx");
    music->ignoreListenerPause = true;
    music->ignoreListenerVolume = true;
    music->Play();
    sfx->Play();
    AudioListener::SetPause(true);
    world.RunFor(0.5);
    EXPECT_NEAR(music->time(), 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(sfx->time(), 0);
    AudioListener::SetPause(false);
    world.RunFor(0.5);
    EXPECT_NEAR(sfx->time(), 0.5f, 0.04f);

    music->volume = 0.8f;
    sfx->volume = 0.8f;
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(sfx->effectiveVolume(), 0.4f);
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.8f);
    AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    sfx->mute = true;
    EXPECT_FLOAT_EQ(sfx->effectiveVolume(), 0);
}

TEST_F(AudioTest, ClipAtPointGoesAwayWhenItsClipStops) {
    AudioClip* boom = AudioClip::CreateWithLength("Boom", 0.5f);
    Ref<AudioSource> s = AudioSource::PlayClipAtPoint(boom, {1, 2, 3}, 0.7f);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->spatialBlend, 1);
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
    EXPECT_EQ(s->transform()->position(), Vector3(1, 2, 3));
    world.RunFor(0.4);
    EXPECT_TRUE(s);
    AudioListener::SetPause(true);
    // Only 0.1 s of the 0.5 s clip is left here. The pause lasts ten times as long, so the object
    // survives it only because the clip's time stands still.
    world.RunFor(1.0);
    EXPECT_TRUE(s) << "a paused listener holds the clip, and the object stays for its end";
    AudioListener::SetPause(false);
    world.RunFor(0.2);
    EXPECT_FALSE(s) << "destroyed when the clip ended";

    Ref<AudioSource> stopped = AudioSource::PlayClipAtPoint(boom, Vector3::zero);
    stopped->Stop();
    world.Step(1.0 / 30);
    EXPECT_FALSE(stopped) << "stopped early: gone at once";
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vector3::zero), nullptr);
}

// The list holds enabled sources whether or not they play: a is listed without ever being started.
// A source leaves it through its own switch, as b does, or through its inactive object, as c does.
TEST_F(AudioTest, AllSourcesListsEnabledOnesAndDisablingStops) {
    AudioSource* a = MakeSource(2, "A");
    AudioSource* b = MakeSource(2, "B");
    AudioSource* c = MakeSource(2, "C");
    b->Play();
    b->SetEnabled(false);
    EXPECT_FALSE(b->isPlaying());
    c->gameObject()->SetActive(false);
    EXPECT_EQ(AudioSystem::AllSources(), std::vector<AudioSource*>{a});
    b->SetEnabled(true);
    EXPECT_EQ(AudioSystem::AllSources(), (std::vector<AudioSource*>{a, b}));
}

// The list keeps the enabling order however many sources come and go (disabled, enabled twice,
// destroyed without being disabled first), and each listed source is stepped once.
TEST_F(AudioTest, TheListKeepsTheEnablingOrderAsManySourcesComeAndGo) {
    // Keeps the pointers of destroyed sources too, so entries with i % 6 == 1 must not be used
    // once their objects are gone.
    std::vector<AudioSource*> all, expected;
    for (int i = 0; i < 60; ++i) all.push_back(MakeSource(2, ("S" + std::to_string(i)).c_str()));
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 0) all[static_cast<size_t>(i)]->SetEnabled(false);
        if (i % 5 == 0 && i % 3 != 0) all[static_cast<size_t>(i)]->OnEnable();  // told twice: listed once
    }
    // These ten are still enabled when destroyed. Two of them, 25 and 55, were also told twice
    // that they are enabled, so their removal must leave no second entry behind.
    for (int i = 1; i < 60; i += 6) DestroyImmediate(all[static_cast<size_t>(i)]->gameObject());
    for (int i = 0; i < 60; i += 6) all[static_cast<size_t>(i)]->SetEnabled(true);  // to the end
    // Of each six sources, those at 2, 4 and 5 kept their place, which makes 30. The ten
    // re-enabled ones follow at the end, and the ones at 3 stay disabled and unlisted.
    for (int i = 0; i < 60; ++i)
        if (i % 3 != 0 && i % 6 != 1) expected.push_back(all[static_cast<size_t>(i)]);
    for (int i = 0; i < 60; i += 6) expected.push_back(all[static_cast<size_t>(i)]);
    EXPECT_EQ(AudioSystem::AllSources(), expected);
    expected.back()->Play();
    // Half of the 2 s clip. A source stepped twice a frame would already have reached its end
    // here.
    world.RunFor(1);
    EXPECT_TRUE(expected.back()->isPlaying());
    world.RunFor(1.1);
    EXPECT_FALSE(expected.back()->isPlaying()) << "stepped once a frame: its 2 s clip ended";
}

TEST_F(AudioTest, SceneSourcesTakeTheirClipByPathAndPlayOnAwake) {
    // Registered before the scene, because loading the scene resolves the clip path. Both
    // components name the same path and end up with the same clip object.
    Resources::RegisterText("Sounds/Music/Menu", R"({"audio": {"length": 30}})");
    SceneManager::RegisterScene("Menu", R"({"objects": [{"name": "Manager", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sounds/Music/Menu", "loop": true, "volume": 0.75,
                                           "priority": 10, "spatialBlend": 0.5, "outputAudioMixerGroup": "Music"}},
        {"type": "AudioSource", "fields": {"clip": "Sounds/Music/Menu", "playOnAwake": false}}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    auto sources = GameObject::Find("Manager")->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    ASSERT_NE(sources[0]->clip(), nullptr);
    EXPECT_FLOAT_EQ(sources[0]->clip()->length(), 30);
    EXPECT_EQ(sources[0]->clip(), sources[1]->clip());
    // The first component does not mention playOnAwake, so this shows that it is on unless a scene
    // turns it off, as the second one does.
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[1]->isPlaying());
    EXPECT_TRUE(sources[0]->loop);
    EXPECT_FLOAT_EQ(sources[0]->volume, 0.75f);
    EXPECT_EQ(sources[0]->priority, 10);
    EXPECT_EQ(sources[0]->outputAudioMixerGroup, "Music");
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 2u);
}
