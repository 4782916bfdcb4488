// The mission manager's music (a calm and a combat track, cross-faded in real time), the sounds of
// weapons and enemy kinds by resource path, the object-template cache, and the weekly SWARMED
// event's replacement zombie.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "mission/GameManager.h"
#include "mission/MissionTables.h"

namespace game {

using namespace engine;

namespace {

// "n of N": a whole number drawn from 1 to N, in decimal.
std::string Variant(int n) {
    // Next leaves out its upper bound, so n + 1 lets n itself be drawn: Variant(3) gives "1", "2"
    // or "3", which the callers append as the clip's number.
    return std::to_string(RandomHelper::Next(1, n + 1));
}

// The sound loaders all end here, so both ways a path function says "no clip" become null: a mode
// without a firing sound gives "Sounds/Guns/", a silent kind gives "". Callers must accept null.
AudioClip* LoadClip(const std::string& path) {
    // An empty path is no sound; the bare folder holds no clip.
    if (path.empty() || path.back() == '/') return nullptr;
    return Resources::Load<AudioClip>(path);
}

// The source is made silent and waiting: playOnAwake is off so that SetupMusic decides when it
// starts, and listener volume is ignored so that its level depends on the source's own volume. An
// empty track name leaves it without a clip, which is why callers test clip() before Play.
AudioSource* AddMusicSource(GameObject* go, const std::string& track) {
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->ignoreListenerVolume = true;
    if (!track.empty()) source->SetClip(Resources::Load<AudioClip>(GameManager::kMusicFolder + track));
    return source;
}

}  // namespace

// ---- music

float GameManager::GetMusicSettingVolume() {
    if (SettingManager* settings = SettingManager::Instance().get()) return settings->MusicVolume();
    return PlayerPrefs::GetFloat(SettingManager::kMusicVolume, 0.75f);
}

void GameManager::SetupMusic() {
    Scene* scene = SceneManager::GetActiveScene();
    const tables::MusicRow music = tables::MusicOfScene(scene ? scene->name() : std::string());
    // A scene without a row keeps the volume already in ConfigMusicVolume, 0.2 by default. With a
    // setting of 0.75 the final volume is then 0.2 * 0.75 = 0.15.
    if (music.found) ConfigMusicVolume = music.volume;
    FinalMusicVolume = GetMusicSettingVolume() * ConfigMusicVolume;
    lowSource = AddMusicSource(gameObject(), music.low);
    // A combat track name shorter than three characters, an empty one included, counts as none.
    // The calm track then plays at once at full level, highSource stays null, and OnlyMusicLowMode
    // turns the switching methods into no-ops.
    if (music.high.size() < 3) {
        lowSource->volume = FinalMusicVolume;
        if (lowSource->clip()) lowSource->Play();
        OnlyMusicLowMode = true;
        return;
    }
    // Play followed by Pause leaves the track started but held, the state from which UnPause in
    // FadeAudio resumes it.
    if (lowSource->clip()) {
        lowSource->Play();
        lowSource->Pause();
    }
    highSource = AddMusicSource(gameObject(), music.high);
    if (highSource->clip()) {
        highSource->Play();
        highSource->Pause();
    }
    // IsLowMusic is still false by default here, so the call passes its guards and fades the calm
    // track in over 1.5 s. It also starts the 4 s cool-down, during which a switch to combat music
    // is refused.
    ChangeMusicToLow();
}

void GameManager::UpdateMusic() {
    // The two countdowns use different clocks: at half speed the 4 s switch cool-down still takes
    // 4 real seconds, while the 4 s hold on combat music takes 8.
    if (ChangeMusicCd > 0) ChangeMusicCd -= m_RealDeltaTime;
    if (KeepHighMusicCd > 0) {
        KeepHighMusicCd -= Time::deltaTime();
        if (KeepHighMusicCd <= 0 && ChangeMusicCd <= 0) ChangeMusicToLow();
    }
    if (SettingManager* settings = SettingManager::Instance().get())
        if (settings->IsMusicVolumeChanged()) OnSettingMusicVolumeChanged();
}

// The flag and the cool-down are set before the fade starts. The 4 s cool-down is longer than
// either fade (1.5 s and 0.7 s) and runs on the same real clock, so the two switch methods don't
// start fades that overlap and write to the same sources. Keep it longer if the fade times change.
void GameManager::ChangeMusicToLow() {
    if (OnlyMusicLowMode || IsLowMusic || ChangeMusicCd > 0) return;
    IsLowMusic = true;
    ChangeMusicCd = 4;
    StartCoroutine(FadeAudio(1.5f, highSource, lowSource));
}

void GameManager::ChangeMusicToHigh() {
    if (OnlyMusicLowMode || !IsLowMusic || ChangeMusicCd > 0) return;
    IsLowMusic = false;
    ChangeMusicCd = 4;
    StartCoroutine(FadeAudio(0.7f, lowSource, highSource));
}

void GameManager::ShouldHighMusic() {
    if (OnlyMusicLowMode) return;
    // The hold is renewed even when the switch below is refused, because combat music already
    // plays or the cool-down runs. Calls at 0 s and 3 s of game time therefore hold it until 7 s.
    KeepHighMusicCd = 4;
    ChangeMusicToHigh();
}

// Linear cross-fade, one step a frame. With a base of 0.2, a setting of 0.75 and half of the time
// left, f is 0.5 and both sources stand at 0.2 * 0.5 * 0.75 = 0.075. Either source may be null and
// is then skipped.
Routine GameManager::FadeAudio(float fadetime, Ref<AudioSource> outSrc, Ref<AudioSource> inSrc) {
    IsFadingMusic = true;
    const float start = ConfigMusicVolume;
    if (inSrc) {
        inSrc->volume = 0;
        inSrc->UnPause();
    }
    float timer = fadetime;
    while (timer > 0) {
        // Clamping at zero makes the last step land exactly on f = 0 instead of giving a negative
        // volume.
        timer = std::max(timer - m_RealDeltaTime, 0.f);
        const float f = fadetime > 0 ? timer / fadetime : 0.f;
        // Read again on each step, so a change of the setting is heard during the fade.
        const float setting = GetMusicSettingVolume();
        if (outSrc) outSrc->volume = start * f * setting;
        if (inSrc) inSrc->volume = start * (1 - f) * setting;
        co_await NextFrame{};
    }
    if (inSrc) inSrc->volume = ConfigMusicVolume * GetMusicSettingVolume();
    if (outSrc) {
        outSrc->volume = 0;
        // Paused rather than stopped, so the next fade to this track goes on from where it left
        // off.
        outSrc->Pause();
    }
    IsFadingMusic = false;
}

void GameManager::OnSettingMusicVolumeChanged() {
    // A fade applies the current setting itself when it ends.
    if (IsFadingMusic) return;
    // Only a playing track is adjusted; the held one needs nothing, since FadeAudio sets its
    // volume from zero when it returns.
    const float volume = ConfigMusicVolume * GetMusicSettingVolume();
    if (lowSource && lowSource->isPlaying())
        lowSource->volume = volume;
    else if (highSource && highSource->isPlaying())
        highSource->volume = volume;
}

void GameManager::DisableMusic() {
    if (lowSource) lowSource->SetEnabled(false);
    if (highSource) highSource->SetEnabled(false);
}

void GameManager::EnableMusic() {
    // highSource is null in a scene with only the calm track, hence the null check.
    for (AudioSource* source : {lowSource.get(), highSource.get()}) {
        if (!source) continue;
        source->SetEnabled(true);
        if (source->clip()) source->Play();
    }
}

// ---- sounds

std::string GameManager::GetFireSoundPath(WeaponMode mode, WeaponName name) {
    // Stays empty for modes without a firing sound, so the result is the bare folder and LoadClip
    // returns null.
    std::string rest;
    const std::string modeName(EnumName(mode));
    switch (mode) {
        case WeaponMode::HAND:
        case WeaponMode::HOOKER:
            rest = modeName;
            break;
        case WeaponMode::PISTOL:
        case WeaponMode::SMG:
            rest = modeName + "_" + Variant(4);
            break;
        case WeaponMode::LIGHTSABER:
        case WeaponMode::SHOTGUN:
        case WeaponMode::RPG7:
            rest = modeName + "_" + Variant(3);
            break;
        case WeaponMode::GRENADE:
        case WeaponMode::CROSSBOW:
            rest = modeName + "_" + Variant(2);
            break;
        case WeaponMode::ASSAULT_RIFLE:
            // Only AR_M4A1 has its own set; other rifles share the AK clips. The number is
            // appended to whichever prefix is chosen.
            rest = (name == WeaponName::AR_M4A1 ? "ASSAULT_RIFLE_" : "ASSAULT_RIFLE_AK_") + Variant(3);
            break;
        case WeaponMode::SNIPER:
            rest = (name == WeaponName::SR_G3 ? "SR_G3_" : "SNIPER_") + Variant(2);
            break;
        default:
            break;  // thrown props, jetpack, boomerang, blink: no firing sound
    }
    return "Sounds/Guns/" + rest;
}

std::string GameManager::GetDieSoundPath(AgentType type, bool isFemale) {
    switch (type) {
        case AgentType::SOLIDER:
            return "Sounds/Human_Die_" + Variant(5);
        case AgentType::ZOMBIE:
            // The + binds tighter than the ?:, so only the male path gets a number from 1 to 3;
            // the female path is one fixed clip.
            return isFemale ? "Sounds/ZOMBIE_FEMALE_DIE" : "Sounds/ZOMBIE_MALE_DIE_" + Variant(3);
        case AgentType::ZOMBIE_NO:
            return "";
        case AgentType::ZOMBIE_CHO:
        case AgentType::DOG:
            return "Sounds/ZOMBIE_DOG_DIE_1";
        case AgentType::EVELYN:
            return "Sounds/Die_Evelyn";
        default:
            return "Sounds/";
    }
}

std::string GameManager::GetSpawnSoundPath(AgentType type, bool isFemale) {
    switch (type) {
        case AgentType::SOLIDER:
        case AgentType::ZOMBIE_CHO:
        case AgentType::DOG:
            return "";
        case AgentType::ZOMBIE:
        case AgentType::ZOMBIE_NO:
            // The parentheses matter: both the female and the male prefix get a number, 1 or 2.
            return (isFemale ? "Sounds/ZOMBIE_FEMALE_SPAWN_" : "Sounds/ZOMBIE_MALE_SPAWN_") + Variant(2);
        default:
            return "Sounds/";
    }
}

// Nothing is drawn at random here or in GetStunSoundPath, so the same arguments give the same
// path. isFemale counts only for the two zombie kinds.
std::string GameManager::GetMeleeSoundPath(AgentType type, bool isFemale) {
    switch (type) {
        case AgentType::SOLIDER:
            return "";
        case AgentType::ZOMBIE:
        case AgentType::ZOMBIE_NO:
            return isFemale ? "Sounds/ZOMBIE_FEMALE_ATTACK_3" : "Sounds/ZOMBIE_MALE_ATTACK";
        case AgentType::ZOMBIE_CHO:
        case AgentType::DOG:
            return "Sounds/ZOMBIE_DOG_JUMP";
        default:
            return "Sounds/";
    }
}

std::string GameManager::GetStunSoundPath(AgentType type, bool isFemale) {
    switch (type) {
        case AgentType::SOLIDER:
            return "Sounds/Human_Stun_1";
        case AgentType::ZOMBIE:
        case AgentType::ZOMBIE_NO:
            return isFemale ? "Sounds/ZOMBIE_FEMALE_STUN" : "Sounds/ZOMBIE_MALE_STUN_1";
        case AgentType::ZOMBIE_CHO:
        case AgentType::DOG:
            return "Sounds/ZOMBIE_DOG_STUN";
        default:
            return "Sounds/";
    }
}

// The variant is drawn anew on each call, so two calls for the same weapon can return different
// clips; a caller that needs one steady clip must keep the result.
AudioClip* GameManager::LoadFireSound(WeaponMode mode, WeaponName name) {
    return LoadClip(GetFireSoundPath(mode, name));
}
AudioClip* GameManager::LoadJetPackDashSound() {
    return LoadClip("Sounds/Guns/JETPACK_2");
}
AudioClip* GameManager::LoadJetPackJumpSound() {
    return LoadClip("Sounds/Guns/JETPACK_1");
}
AudioClip* GameManager::LoadDieSound(AgentType type, bool isFemale) {
    return LoadClip(GetDieSoundPath(type, isFemale));
}
AudioClip* GameManager::LoadSpawnSound(AgentType type, bool isFemale) {
    return LoadClip(GetSpawnSoundPath(type, isFemale));
}
AudioClip* GameManager::LoadMeleeSound(AgentType type, bool isFemale) {
    return LoadClip(GetMeleeSoundPath(type, isFemale));
}
AudioClip* GameManager::LoadStunSound(AgentType type, bool isFemale) {
    return LoadClip(GetStunSoundPath(type, isFemale));
}

// ---- object cache

GameObject* GameManager::LoadGameObject(const std::string& path) {
    // A hit can still return null, for a path remembered without a template, so callers must check
    // the result.
    if (auto it = PreloadGameObject.find(path); it != PreloadGameObject.end()) return it->second.get();
    GameObject* templ = Resources::Load<GameObject>(path);
    // A path without a template stays remembered as none and is not tried again.
    PreloadGameObject.emplace(path, Ref<GameObject>(templ));
    UlqDebug::Log("Preload : " + path);
    return templ;
}

// ---- weekly SWARMED event

Routine GameManager::SpawnNewZombieInWeeklyEventSwarmed(float delay, Vector3 position, Quaternion rotation) {
    // The manager can be destroyed during the wait; this reference is tested afterwards so that
    // the routine ends instead of spawning for a manager that is gone.
    Ref<GameManager> self(this);
    co_await WaitForSeconds{delay};
    if (!self) co_return;
    GameObject* templ = Resources::Load<GameObject>(kWeeklyEventZombie);
    if (!templ) co_return;
    NavMeshHit hit;
    // The spawn point is moved to the nearest navigation mesh within 2 units; where there is none,
    // no zombie appears.
    if (!NavMesh::SamplePosition(position, hit, 2, NavMesh::AllAreas)) co_return;
    Vector3 point = hit.position;
    if (std::isinf(point.x) || std::isinf(point.y) || std::isinf(point.z)) point = position;
    GameObject* zombie = Instantiate(templ, point, Quaternion::identity);
    if (!zombie) co_return;
    // Warp places the agent itself at the point, so its navigation starts from there; a disabled
    // agent is left alone.
    if (auto* agent = zombie->GetComponent<NavMeshAgent>(); agent && agent->enabled()) agent->Warp(point);
    zombie->transform()->SetLocalScale(templ->transform()->localScale());
    zombie->transform()->SetRotation(rotation);
}

}  // namespace game
