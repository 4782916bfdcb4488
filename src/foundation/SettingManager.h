#pragma once
// The device settings (graphics quality, volumes, sensitivity, resolution, frame-rate limit,
// language, rating prompt), kept in the device preferences and written when they change; the
// pause and resume of every audio source; a few interface sounds.
//
// Device facts come from platform::DeviceInfo. What lies outside the foundation for the whole run
// (the renderer's shader level, the server client's user data and scene reload, the rating popup)
// is reached through ISettingHost, which the start-up implements. What a change means inside a
// mission (the look pad's sensitivity, the terrain's detail, the player's screen centre) goes to
// the scene components that registered as ISettingListener while their scene is loaded.
#include <cstdint>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/GamerInfo.h"

namespace game {

enum class QualityCode { NONE = 0, LOW = 1, HIGH = 2 };

// The configuration bundle named by the login reply.
struct ConfigBundleInfo {
    std::string url;
    std::uint32_t version = 0;
    std::uint32_t crc = 0;
};

class ISettingHost {
public:
    virtual ~ISettingHost() = default;
    virtual void SetShaderLevel(int level) = 0;
    // The user's chapter list, null without a server client holding user data.
    virtual const std::vector<ChapterInfo>* UserChapters() const = 0;
    virtual void OpenRatingPopup() = 0;
    virtual void LoadSceneLogin() = 0;
    // The bundle of the start-up's login reply; none before a login.
    virtual std::optional<ConfigBundleInfo> ConfigBundle() const = 0;
};

// A scene component that takes the settings' effects inside a mission: the look pad (its
// sensitivity), the mission manager (the terrain's detail for the graphics quality), the player
// (its screen centre two frames after a change of resolution). It registers with
// SettingManager::AddListener while its scene is loaded (in OnEnable, say) and may leave with
// RemoveListener; once its component is destroyed (from the frame of the Destroy on) it is never
// called again and its entry goes, so a scene that unloads takes its listeners with it.
class ISettingListener {
public:
    virtual ~ISettingListener() = default;
    // The final look sensitivity (after the mapping and the iPad factor).
    virtual void OnSensitivityChanged(float /*sensitivity*/) {}
    virtual void OnGraphicQualityChanged(QualityCode /*quality*/) {}
    virtual void OnResolutionChanged() {}
};

class SettingManager : public engine::Behaviour {
public:
    // Preference keys.
    static constexpr const char* kGraphicQuality = "GraphicQuality";
    static constexpr const char* kSoundVolume = "SoundVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kRated = "Rated";
    static constexpr const char* kSensitivity = "SensitivitySliderValue";
    static constexpr const char* kResolution = "ResolutionSliderValue";
    static constexpr const char* kFrameRateLimit = "FrameRateLimitSliderValue";
    static constexpr const char* kDeviceUIType = "DeviceUIType";
    static constexpr const char* kChoosingLanguage = "ChoosingLanguage";

    static engine::Ref<SettingManager>& Instance();
    // Not owned; the host removes itself (nullptr) before it goes away.
    static void SetHost(ISettingHost* host);
    static ISettingHost* Host();
    // `listener` is `owner` itself or a part of it; it is called while `owner` lives. Adding it
    // again changes nothing.
    static void AddListener(engine::Component* owner, ISettingListener* listener);
    static void RemoveListener(ISettingListener* listener);
    // The listeners that would be called now, in the order they registered.
    static std::vector<ISettingListener*> Listeners();

    // Scene-set sources.
    engine::Ref<engine::AudioSource> efxSource, s_unlock_skill, s_reset_skill, s_hoi_sinh, s_start_battle,
        s_buy_theLuc;

    QualityCode GraphicQuality() const { return graphicQuality_; }
    float SoundVolume() const { return soundVolume_; }
    float MusicVolume() const { return musicVolume_; }
    bool IsCanShowRating() const { return isCanShowRating_; }
    float SensitivitySliderValue() const { return sensitivitySlider_; }
    float SensitivityFinalValue() const { return sensitivityFinal_; }
    float ResolutionSliderValue() const { return resolutionSlider_; }
    float FrameRateLimitSliderValue() const { return frameRateSlider_; }
    int NativeHeight() const { return nativeHeight_; }
    int NativeWidth() const { return nativeWidth_; }
    const std::vector<std::pair<engine::Ref<engine::AudioSource>, float>>& AllAudioSource() const { return allAudioSource_; }

    // Default slider positions: of sensitivity 1 and of 30 frames per second (the lower bound
    // of the slider when the configured range is empty).
    static float DefaultSensitivitySlider();
    static float DefaultFrameRateSlider();

    void SetSoundVolume(float v);
    void SetMusicVolume(float v);
    bool IsMusicVolumeChanged();
    void SetGraphicQuality(QualityCode q);
    void SaveGraphicQuality();
    bool CheckHighGPU() const;
    static bool IsHighGPU(const std::string& deviceName, const std::vector<std::string>& highList);
    void SetSensitivity(float s);
    void SetFrameRateLimit(float s);
    void SetResolution(float s);
    void InitResolution();

    void PauseAllAudioSource(bool fade, float duration);
    void ResumeAllAudioSource();

    // The device is an iPad (by its model name): the control layouts have a preset for it.
    static bool IsIPad();

    void ProcessRating();
    void SetRated();

    void SetLanguage(const std::string& language);
    void LoadLanguageFromLocalConfig();
    // Reloads the texts from the configuration bundle (the built-in ones without a login reply
    // or when the download fails), behind the network-wait popup.
    engine::Routine DownloadLanguageAndLoad();
    void LoadAndSetLanguage(const std::optional<std::string>& weapon, const std::optional<std::string>& other,
                            const std::optional<std::string>& gui, const std::optional<std::string>& messageInGame);

    void PlaySoundUnlockSkill(engine::AudioClip* clip = nullptr) { PlayOn(s_unlock_skill, clip); }
    void PlaySoundResetSkill(engine::AudioClip* clip = nullptr) { PlayOn(s_reset_skill, clip); }
    void PlaySoundConfirmHoiSinh(engine::AudioClip* clip = nullptr) { PlayOn(s_hoi_sinh, clip); }
    void PlaySoundBuyTheLuc(engine::AudioClip* clip = nullptr) { PlayOn(s_buy_theLuc, clip); }
    void PlaySoundStartBattle(engine::AudioClip* clip = nullptr);
    void PlaySingle(engine::AudioClip* clip);
    void RandomizeSfx(const std::vector<engine::AudioClip*>& clips);
    void FadeInMainMusic(engine::AudioSource* source, float fadeTime);

    void Awake() override;
    void Start() override;

private:
    void PlayOn(engine::Ref<engine::AudioSource>& source, engine::AudioClip* clip);
    engine::Routine Fade(engine::Ref<engine::AudioSource> source, float duration, float from, float to);
    engine::Routine FadeIn(engine::Ref<engine::AudioSource> source, float fadeTime);
    engine::Routine AfterResolution(int width, int height);

    QualityCode graphicQuality_ = QualityCode::NONE;
    float soundVolume_ = 0.75f, musicVolume_ = 0.75f;
    bool isCanShowRating_ = true;
    float sensitivitySlider_ = 0, sensitivityFinal_ = 1, resolutionSlider_ = 1, frameRateSlider_ = 0;
    int nativeHeight_ = 0, nativeWidth_ = 0;
    bool m_bMusicVolumeChanged = false;
    // Remembered volumes, one entry per source.
    std::vector<std::pair<engine::Ref<engine::AudioSource>, float>> allAudioSource_;
    bool audioPaused_ = false;  // paused and not resumed since
    bool duplicate_ = false;    // a later copy that removed itself
    std::vector<engine::Coroutine> fades_;
};

}  // namespace game
