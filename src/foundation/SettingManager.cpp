/*
 * Loads the player's settings from PlayerPrefs, applies them to the engine and tells listeners
 * about changes. Start reads the stored values and passes them through the setters, which save and
 * apply them; quality, sensitivity and resolution changes also reach the listeners. Sliders are
 * stored as positions and turned into real values with the video section of the config. The same
 * class pauses and restores audio sources, loads the language texts from a downloaded bundle or
 * the built-in files, and plays sounds. The host and the listener list are file-level state, not
 * part of an instance.
 */
#include "foundation/SettingManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "foundation/KeptAlive.h"
#include "foundation/TavikLocalization.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupYes.h"
#include "foundation/PopupNetworkLoading.h"
#include "platform/AssetBundle.h"
#include "platform/AssetBundleCache.h"
#include "platform/Device.h"
#include "ui/Localization.h"
#include "ui/UITools.h"

using namespace engine;

namespace game {

namespace {
// A plain pointer that may be null; calls through it test it first and skip the action or fall
// back.
ISettingHost* g_host = nullptr;

// Until the config is loaded this gives a default-constructed section, kept static so that the
// returned reference stays valid.
const VideoQualityCfg& Video() {
    static const VideoQualityCfg kNone{};
    const auto& other = ConfigManager::instance().OtherCfg();
    return other ? other->VideoQuality : kNone;
}

// Position of `value` on a slider from lo to hi; an empty range puts it at the lower bound.
float SliderPosition(float value, float lo, float hi) {
    // The result is not clamped: 30 in a range of 20 to 60 gives 0.25, and a value below `lo`
    // gives a negative position.
    const float range = hi - lo;
    if (range == 0) return 0;
    return (value - lo) / range;
}

std::string Lower(std::string s) {
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string StoredLanguage() { return PlayerPrefs::GetString(SettingManager::kChoosingLanguage, "English"); }

// The prefix starts the names of the text files, such as "en-Weapon"; a language that is not found
// uses the English one.
std::string PrefixOf(const std::string& language) {
    if (const LanguageCfg* cfg = TavikLocalization::FindLanguage(language)) return cfg->Prefix;
    return "en-";
}

// An absent file gives nullopt, which keeps it distinct from a file with empty text.
std::optional<std::string> BuiltInText(const std::string& path) {
    if (TextAsset* t = Resources::Load<TextAsset>(path)) return t->text();
    return std::nullopt;
}

// The registered listeners, each with the component it lives on. A listener counts from the
// frame of its component's Destroy on as gone; the handles of a World that is gone read as null.
struct ListenerEntry {
    Ref<Component> owner;
    // A plain pointer, used only after `owner` has been found alive, so the listener must live at
    // least as long as that component.
    ISettingListener* listener = nullptr;
};
std::vector<ListenerEntry> g_listeners;

// Destruction may be pending on the component or on its whole object, and either one counts as
// gone.
bool Alive(const ListenerEntry& e) {
    Component* c = e.owner.get();
    return c && !c->destroyPending() && !(c->gameObject() && c->gameObject()->destroyPending());
}

void DropDeadListeners() { std::erase_if(g_listeners, [](const ListenerEntry& e) { return !Alive(e); }); }

// Calls `f` on every live listener. The list is taken first: a listener may add or remove
// listeners, or destroy objects, from inside its call; one destroyed meanwhile is skipped.
template <class F>
void Notify(F&& f) {
    DropDeadListeners();
    const std::vector<ListenerEntry> now = g_listeners;
    for (const ListenerEntry& e : now)
        if (Alive(e)) f(*e.listener);
}
}  // namespace

// The instance belongs to the current World, while the host and the listener list are shared
// across Worlds.
Ref<SettingManager>& SettingManager::Instance() { return World::Current().Singleton<SettingManager>(); }
void SettingManager::SetHost(ISettingHost* host) { g_host = host; }
ISettingHost* SettingManager::Host() { return g_host; }

// Adding the same listener twice has no effect, so it is called once per change. Dead entries go
// first; otherwise a new listener created at the address of a destroyed one would be taken for a
// duplicate.
void SettingManager::AddListener(Component* owner, ISettingListener* listener) {
    if (!owner || !listener) return;
    DropDeadListeners();
    for (const ListenerEntry& e : g_listeners)
        if (e.listener == listener) return;
    g_listeners.push_back({Ref<Component>(owner), listener});
}

// May be called from inside a notification. That round works on a copy, so the removed listener
// can still get its call if its owner is alive.
void SettingManager::RemoveListener(ISettingListener* listener) {
    std::erase_if(g_listeners, [listener](const ListenerEntry& e) { return e.listener == listener; });
}

// The pointers are good only while their owners live, so they should be used at once and not
// stored.
std::vector<ISettingListener*> SettingManager::Listeners() {
    std::vector<ISettingListener*> out;
    Notify([&](ISettingListener& l) { out.push_back(&l); });
    return out;
}

// The slider position at which the sensitivity is 1, the reverse of the mapping in SetSensitivity:
// with a range of 0.5 to 2.5 it is 0.25.
float SettingManager::DefaultSensitivitySlider() {
    const VideoQualityCfg& v = Video();
    return SliderPosition(1, v.MinSensitivity, v.MaxSensitivity);
}

float SettingManager::DefaultFrameRateSlider() {
    const VideoQualityCfg& v = Video();
    return SliderPosition(30, static_cast<float>(v.MinFrameLimit), static_cast<float>(v.MaxFrameLimit));
}

void SettingManager::Awake() {
    if (!KeepAlive(this)) {
        // The login scene was loaded again: the first manager stays.
        duplicate_ = true;
        return;
    }
}

void SettingManager::Start() {
    // A second manager must not run the setters again, nor have InitResolution take an already
    // scaled screen size as the native one.
    if (duplicate_) return;
    sensitivityFinal_ = 1;
    graphicQuality_ = static_cast<QualityCode>(PlayerPrefs::GetInt(kGraphicQuality, 0));
    soundVolume_ = PlayerPrefs::GetFloat(kSoundVolume, 0.75f);
    musicVolume_ = PlayerPrefs::GetFloat(kMusicVolume, 0.75f);
    // Zero or a missing key means not yet rated; SetRated stores a non-zero value.
    isCanShowRating_ = PlayerPrefs::GetInt(kRated, 0) == 0;
    // With no stored value the default is worked out from the config as it is at this moment.
    sensitivitySlider_ = PlayerPrefs::GetFloat(kSensitivity, DefaultSensitivitySlider());
    resolutionSlider_ = PlayerPrefs::GetFloat(kResolution, 1);
    frameRateSlider_ = PlayerPrefs::GetFloat(kFrameRateLimit, DefaultFrameRateSlider());
    SetSoundVolume(soundVolume_);
    // The member already holds the loaded value, so the change flag rises here only if clamping
    // alters it.
    SetMusicVolume(musicVolume_);
    // NONE is replaced by a choice based on the GPU, and the next line stores it, so a later start
    // reads a definite quality and skips the check.
    if (graphicQuality_ == QualityCode::NONE) graphicQuality_ = CheckHighGPU() ? QualityCode::HIGH : QualityCode::LOW;
    SetGraphicQuality(graphicQuality_);
    SetSensitivity(sensitivitySlider_);
    SetFrameRateLimit(frameRateSlider_);
    // Written only on an iPad; elsewhere the key is left as it is.
    if (IsIPad()) PlayerPrefs::SetString(kDeviceUIType, "iPad");
    InitResolution();
}

bool SettingManager::IsIPad() {
    return platform::DeviceInfo::Current().deviceModel().find("iPad") != std::string::npos;
}

void SettingManager::SetSoundVolume(float v) {
    soundVolume_ = std::clamp(v, 0.0f, 1.0f);
    PlayerPrefs::SetFloat(kSoundVolume, soundVolume_);
    AudioListener::SetVolume(soundVolume_);
}

// Nothing is applied to a source here. A real change raises a flag, which the music code has to
// collect through IsMusicVolumeChanged; setting the same volume again does not raise it.
void SettingManager::SetMusicVolume(float v) {
    const float m = std::clamp(v, 0.0f, 1.0f);
    if (m != musicVolume_) m_bMusicVolumeChanged = true;
    musicVolume_ = m;
    PlayerPrefs::SetFloat(kMusicVolume, musicVolume_);
}

// Reading clears the flag, so only one caller sees each change; a second poller would get false.
bool SettingManager::IsMusicVolumeChanged() {
    const bool changed = m_bMusicVolumeChanged;
    m_bMusicVolumeChanged = false;
    return changed;
}

// The value is stored before the listeners run, so one that reads the setting back gets the new
// quality. Any quality other than HIGH gets the lower shader level.
void SettingManager::SetGraphicQuality(QualityCode q) {
    graphicQuality_ = q;
    SaveGraphicQuality();
    if (g_host) g_host->SetShaderLevel(q == QualityCode::HIGH ? 600 : 200);
    Notify([q](ISettingListener& l) { l.OnGraphicQualityChanged(q); });
}

void SettingManager::SaveGraphicQuality() { PlayerPrefs::SetInt(kGraphicQuality, static_cast<int>(graphicQuality_)); }

// Rates a GPU by comparing its lower-cased name as text with a threshold for its family. The
// entries of highList must be lower case, and they count only for names outside the Mali and
// Adreno families.
bool SettingManager::IsHighGPU(const std::string& deviceName, const std::vector<std::string>& highList) {
    std::string name = deviceName;
    if (name.find("Adreno") != std::string::npos) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (;;) {
            std::size_t sp = name.find(' ', start);
            parts.push_back(name.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
            if (sp == std::string::npos) break;
            start = sp + 1;
        }
        // Drops the middle word so that the name fits the threshold's form: "Adreno (TM) 530"
        // becomes "Adreno-530".
        if (parts.size() == 3) name = parts[0] + "-" + parts[2];
    }
    const std::string s = Lower(name);
    // Text order puts "mali-g72" before "mali-t880" because g comes before t, so the G series
    // needs its own test. "mali-t760" fails both.
    if (s.find("mali") != std::string::npos) return s >= "mali-t880" || s.find("mali-g") != std::string::npos;
    // "adreno-530" sorts after "adreno-430" and passes, while "adreno-418" does not.
    if (s.find("adreno") != std::string::npos) return s >= "adreno-430";
    return s.find("powervr") != std::string::npos || std::find(highList.begin(), highList.end(), s) != highList.end();
}

// Without a config the list is empty, but the family rules still apply.
bool SettingManager::CheckHighGPU() const {
    const auto& other = ConfigManager::instance().OtherCfg();
    static const std::vector<std::string> kEmpty;
    return IsHighGPU(platform::DeviceInfo::Current().graphicsDeviceName(), other ? other->HighGraphicGPU : kEmpty);
}

void SettingManager::SetSensitivity(float s) {
    sensitivitySlider_ = s;
    PlayerPrefs::SetFloat(kSensitivity, s);
    const VideoQualityCfg& v = Video();
    // std::clamp requires its lower bound not to exceed the upper one, so the limits are sorted in
    // case the config has them reversed.
    const float lo = std::min(v.MinSensitivity, v.MaxSensitivity), hi = std::max(v.MinSensitivity, v.MaxSensitivity);
    // With a range of 0.5 to 2.5, a slider at 0.25 gives 1. The raw slider is what gets stored, so
    // a new range in the config takes effect at the next start.
    float final = std::clamp(v.MinSensitivity + (v.MaxSensitivity - v.MinSensitivity) * s, lo, hi);
    // Applied after the clamp, so on an iPad the result may lie outside the configured range.
    if (IsIPad()) final *= v.iPadSensitivityExtra;
    sensitivityFinal_ = final;
    Notify([final](ISettingListener& l) { l.OnSensitivityChanged(final); });
}

void SettingManager::SetFrameRateLimit(float s) {
    frameRateSlider_ = s;
    PlayerPrefs::SetFloat(kFrameRateLimit, s);
    const VideoQualityCfg& v = Video();
    const float fps = static_cast<float>(v.MinFrameLimit) + static_cast<float>(v.MaxFrameLimit - v.MinFrameLimit) * s;
    // The cast drops the fraction: a range of 30 to 60 with the slider at 0.55 gives 46.5, so 46
    // frames per second.
    Application::SetTargetFrameRate(static_cast<int>(fps));
}

// The screen size is read once, before the first scaling. SetResolution starts from this native
// size each time, so repeated changes do not shrink the picture further.
void SettingManager::InitResolution() {
    nativeHeight_ = Screen::height();
    nativeWidth_ = Screen::width();
    SetResolution(resolutionSlider_);
}

void SettingManager::SetResolution(float s) {
    resolutionSlider_ = s;
    PlayerPrefs::SetFloat(kResolution, s);
    const VideoQualityCfg& v = Video();
    // The slider runs from the minimum percentage to 100. With a minimum of 50 and the slider at
    // 0.5 the factor is 0.75; on a 2560 x 1440 screen with MaxHeight 1080 the height is 810 and
    // the width 1440.
    const double percent = (v.MinResolutionPercent + (100.0 - v.MinResolutionPercent) * s) / 100.0;
    const int height = static_cast<int>(std::min(nativeHeight_, v.MaxHeight) * percent);
    // A slider above 1 can ask for more than the native height. The screen then stays as it is,
    // though the slider value has already been stored.
    if (height > nativeHeight_) {
        Log::Info("Do not change resolution");
        return;
    }
    // Also protects the division by the native height below.
    if (nativeHeight_ <= 0 || height <= 0) {
        Log::Warn("SetResolution: no screen size to scale ({} x {})", nativeWidth_, nativeHeight_);
        return;
    }
    // Multiplying first keeps the aspect ratio exact up to the final truncation, and the wider
    // type keeps the product from overflowing.
    const int width = static_cast<int>(static_cast<long long>(height) * nativeWidth_ / nativeHeight_);
    Screen::SetResolution(width, height, true);
    Log::Info("SetResolution to : {} * {}", height, width);
    StartCoroutine(AfterResolution(width, height));
}

// Waits two frames so that listeners do not lay out against the old size. Each SetResolution that
// goes through starts its own wait, so quick changes can notify more than once.
Routine SettingManager::AfterResolution(int width, int height) {
    co_await NextFrame{};
    co_await NextFrame{};
    Log::Info("Current Resolution : {} * {}", height, width);
    Notify([](ISettingListener& l) { l.OnResolutionChanged(); });
}

void SettingManager::PauseAllAudioSource(bool fade, float duration) {
    // A second pause before a resume keeps the volumes of the first: the sources it zeroed are not
    // remembered again at 0.
    if (!audioPaused_) allAudioSource_.clear();
    audioPaused_ = true;
    for (AudioSource* src : FindObjectsOfType<AudioSource>(false)) {
        if (!src->gameObject()->activeInHierarchy()) continue;
        auto it = std::find_if(allAudioSource_.begin(), allAudioSource_.end(),
                               [&](const auto& e) { return e.first.get() == src; });
        // The volume must be noted before it is lowered below. A source that first turns up in a
        // later pause is added with its own volume.
        if (it == allAudioSource_.end()) it = allAudioSource_.insert(allAudioSource_.end(), {Ref<AudioSource>(src), src->volume});
        // The handle is kept so that ResumeAllAudioSource can stop a fade halfway.
        if (fade) fades_.push_back(StartCoroutine(Fade(Ref<AudioSource>(src), duration, src->volume, 0)));
        else src->volume = 0;
    }
}

// Moves the volume linearly on scaled game time: from 0.8 to 0 over 2 s, it is 0.6 after half a
// second. The source may be destroyed between frames, so it is tested again after each wait.
Routine SettingManager::Fade(Ref<AudioSource> source, float duration, float from, float to) {
    float elapsed = 0;
    for (;;) {
        elapsed += Time::deltaTime();
        if (elapsed > duration) {
            if (source) source->volume = to;
            co_return;
        }
        if (!source) co_return;
        source->volume = from + (to - from) * (elapsed / duration);
        co_await NextFrame{};
    }
}

void SettingManager::ResumeAllAudioSource() {
    // Fades still running would zero the restored volumes again.
    for (const Coroutine& c : fades_) StopCoroutine(c);
    fades_.clear();
    audioPaused_ = false;
    // The list is not emptied here but by the next pause, and sources destroyed in the meantime
    // are skipped.
    for (auto& [src, vol] : allAudioSource_)
        if (src) src->volume = vol;
}

// The popup needs a player who has not rated, a host, and mission 4 cleared in the first chapter.
// Even then it opens in only about 30 of 100 calls.
void SettingManager::ProcessRating() {
    if (!isCanShowRating_ || !g_host) return;
    const std::vector<ChapterInfo>* chapters = g_host->UserChapters();
    if (!chapters || chapters->empty()) return;  // only a list that holds chapter 0 is read
    if (!(*chapters)[0].IsMissionClear(4)) return;
    if (Random::Range(0, 100) < 30) g_host->OpenRatingPopup();
}

void SettingManager::SetRated() {
    isCanShowRating_ = false;
    PlayerPrefs::SetInt(kRated, 100);
}

// The choice is stored before the popup appears, so it holds whatever the player does there. The
// texts on screen do not change here; the button reloads the login scene. A language that is not
// found is stored as English.
void SettingManager::SetLanguage(const std::string& language) {
    if (StoredLanguage() == language) return;
    const bool known = TavikLocalization::FindLanguage(language) != nullptr;
    PlayerPrefs::SetString(kChoosingLanguage, known ? language : "English");
    PopupYes::Create(ui::Localization::Get("ChangeLanguageTitle"), ui::Localization::Get("YES"), [] {
        if (g_host) g_host->LoadSceneLogin();
        else Log::Warn("SetLanguage: no host to reload the login scene");
    }, ui::Localization::Get("ChangeLanguageMessage"));
}

void SettingManager::LoadLanguageFromLocalConfig() {
    const std::string current = StoredLanguage();
    // For English with the prefix "en-", the weapon text is at
    // "Config/Localization/English/en-Weapon".
    const std::string base = "Config/Localization/" + current + "/" + PrefixOf(current);
    LoadAndSetLanguage(BuiltInText(base + "Weapon"), BuiltInText(base + "Other"), BuiltInText(base + "GUI"),
                       BuiltInText(base + "MessageInGame"));
}

// Ends with some set of texts loaded on each path: the built-in files when there is no host, no
// bundle information or a failed download, otherwise those of the bundle. The loading popup is
// removed on success and on failure alike.
Routine SettingManager::DownloadLanguageAndLoad() {
    const std::optional<ConfigBundleInfo> info = g_host ? g_host->ConfigBundle() : std::nullopt;
    if (!info) {
        LoadLanguageFromLocalConfig();
        co_return;
    }
    Log::Info("url:{} - crc :{}", info->url, info->crc);
    PopupNetworkLoading::Create(ui::Localization::Get("LoadingLabel"), 30);
    platform::AssetBundleCache& cache = platform::AssetBundleCache::Current();
    // The engine's cache knows at creation whether its folder is usable; it never becomes ready later.
    std::shared_ptr<platform::BundleRequest> req = cache.LoadFromCacheOrDownload(info->url, info->version, info->crc);
    co_await req;
    if (!req->error().empty() || !req->bundle()) {
        Log::Error("Download bundle config failed: {}", req->error());
        // Empties the cache so that a damaged copy is not picked up at the next attempt.
        cache.ClearCache();
        LoadLanguageFromLocalConfig();
        PopupNetworkLoading::DestroyPopup();
        co_return;
    }
    Log::Info("Download bundle config OK");
    const std::shared_ptr<platform::AssetBundle> bundle = req->bundle();
    // The language is read after the wait, so a choice made during the download is respected.
    const std::string prefix = PrefixOf(StoredLanguage());
    const std::optional<std::string> gui = bundle->LoadAsset(prefix + "GUI");
    const std::optional<std::string> message = bundle->LoadAsset(prefix + "MessageInGame");
    const std::optional<std::string> weapon = bundle->LoadAsset(prefix + "Weapon");
    const std::optional<std::string> other = bundle->LoadAsset(prefix + "Other");
    LoadAndSetLanguage(weapon, other, gui, message);
    Log::Info("Testing load localizatin C1L2_Tip_1 = {}", ui::Localization::Get("C1L2_Tip_1"));
    // The four texts are strings of their own by now, so the bundle is no longer needed.
    bundle->Unload(false);
    PopupNetworkLoading::DestroyPopup();
}

void SettingManager::LoadAndSetLanguage(const std::optional<std::string>& weapon, const std::optional<std::string>& other,
                                        const std::optional<std::string>& gui,
                                        const std::optional<std::string>& messageInGame) {
    // Each part is paired with the message for its absence, so the order of text and message has
    // to be kept together.
    ui::Localization::Load(StoredLanguage(), JoinLocalizationParts({{weapon, "Can't Load Weapon Localization"},
                                                                     {other, "Can't Load Other Localization"},
                                                                     {gui, "Can't Load GUI Localization"},
                                                                     {messageInGame, "Can't Load Message In Game Localization"}}));
}

// A null clip leaves the source's current one in place and plays that.
void SettingManager::PlayOn(Ref<AudioSource>& source, AudioClip* clip) {
    if (!source) return;
    if (clip) source->SetClip(clip);
    source->Play();
}

// The source only holds the clip here; the sound itself is played through UITools by the clip's
// name.
void SettingManager::PlaySoundStartBattle(AudioClip* clip) {
    if (!s_start_battle) return;
    if (clip) s_start_battle->SetClip(clip);
    if (AudioClip* c = s_start_battle->clip()) ui::UITools::PlaySound(c->name());
}

// Unlike PlayOn, this replaces the clip even when the argument is null.
void SettingManager::PlaySingle(AudioClip* clip) {
    if (!efxSource) return;
    efxSource->SetClip(clip);
    efxSource->Play();
}

void SettingManager::RandomizeSfx(const std::vector<AudioClip*>& clips) {
    if (!efxSource || clips.empty()) return;
    AudioClip* clip = clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
    // The pitch follows the sound volume: at 0.75 it is drawn from 0.25 to 1.25. At 0.5 or less
    // the volume itself is used, because the lower bound would otherwise reach zero or below.
    efxSource->pitch = soundVolume_ > 0.5f ? Random::Range(soundVolume_ - 0.5f, soundVolume_ + 0.5f) : soundVolume_;
    efxSource->SetClip(clip);
    efxSource->Play();
}

void SettingManager::FadeInMainMusic(AudioSource* source, float fadeTime) {
    // The given source stays in efxSource, so later PlaySingle and RandomizeSfx calls use it too.
    if (source) efxSource = source;
    if (!efxSource) return;
    efxSource->volume = 0.1f;
    StartCoroutine(FadeIn(efxSource, fadeTime));
}

Routine SettingManager::FadeIn(Ref<AudioSource> source, float fadeTime) {
    while (source && source->volume < 1) {
        const float dt = Time::timeScale() < 1 ? Time::unscaledDeltaTime() : Time::deltaTime();
        // fadeTime is a divisor, not the length of the fade, and must be above 0. With fadeTime 1
        // the volume gains 0.07 per second, so going from 0.1 to 1 takes about 13 s. Real time is
        // used while the game is slowed, so the fade goes on even when it is frozen.
        source->volume += 0.07f * dt / fadeTime;
        Log::Debug("FadeIn: {}", source->volume);
        co_await NextFrame{};
    }
}

}  // namespace game

using game::SettingManager;
// Volumes and sliders are not registered, since Start fills them from PlayerPrefs.
TAVIK_REGISTER(SettingManager, Behaviour) {
    c.Field("efxSource", &SettingManager::efxSource);
    c.Field("s_unlock_skill", &SettingManager::s_unlock_skill);
    c.Field("s_reset_skill", &SettingManager::s_reset_skill);
    c.Field("s_hoi_sinh", &SettingManager::s_hoi_sinh);
    c.Field("s_start_battle", &SettingManager::s_start_battle);
    c.Field("s_buy_theLuc", &SettingManager::s_buy_theLuc);
    c.Method("ResumeAllAudioSource", &SettingManager::ResumeAllAudioSource);
    c.Method("ProcessRating", &SettingManager::ProcessRating);
    c.Method("SetRated", &SettingManager::SetRated);
}
