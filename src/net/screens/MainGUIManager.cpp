/*
 * Loads, caches and switches the full screens of a menu-side scene. Awake claims the world's
 * singleton slot and clears out screens placed in the scene; Update waits for MainGameManager and
 * then starts InitScreens once. After that SetScreen does the switching, using GetScreen for the
 * cache and LoadScreen to fill it. The static functions forward to the manager in the slot.
 */
#include "net/screens/MainGUIManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "foundation/SettingManager.h"
#include "net/startup/MainGameManager.h"
#include "ui/UIPanel.h"

namespace game {

using namespace engine;

MainGUIManager* MainGUIManager::instance() {
    return World::Current().Singleton<MainGUIManager>().get();
}

MainGUIManager::SCREEN_RATIO MainGUIManager::RatioOf(float aspect) {
    // Tested from the widest down: 1920x1080 (about 1.78) is 16:9, 1.6 falls to 3:2, and all below
    // 1.5 is 4:3.
    if (aspect >= 1.7f) return SCREEN_RATIO::SCREEN_16_9;
    if (aspect >= 1.5f) return SCREEN_RATIO::SCREEN_3_2;
    return SCREEN_RATIO::SCREEN_4_3;
}

void MainGUIManager::Awake() {
    Ref<MainGUIManager>& slot = World::Current().Singleton<MainGUIManager>();
    // Another manager already holds the slot, so this one removes its whole object; duplicate_
    // keeps Update from starting screens on it in the meantime.
    if (slot && slot.get() != this) {
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    slot = this;
    if (ScreenContainer) {
        // Inactive screens are searched too. The check below spares the container itself, should
        // it carry a ScreenBase.
        for (ScreenBase* s : ScreenContainer->gameObject()->GetComponentsInChildren<ScreenBase>(true))
            if (s->gameObject() != ScreenContainer->gameObject()) Destroy(s->gameObject());
    } else {
        Log::Warn("MainGUIManager: no ScreenContainer; screens go to the top of the scene");
    }
    if (Camera* cam = Camera::main()) {
        screenRatio_ = RatioOf(cam->aspect());
        // The order must follow the SCREEN_RATIO values 0, 1 and 2, which index this array.
        static constexpr const char* kNames[] = {"3:2", "16:9", "4:3"};
        Log::Info("{}", kNames[static_cast<int>(screenRatio_)]);
    } else {
        Log::Warn("MainGUIManager: no main camera; the aspect class stays 16:9");
    }
    if (SettingManager::IsIPad())
        PlayerPrefs::SetString(SettingManager::kDeviceUIType, "iPad");
}

void MainGUIManager::Update() {
    if (duplicate_ || IsReady || !MainGameManager::Instance()) return;
    // Set before the coroutine starts, so later frames cannot start it again.
    IsReady = true;
    StartCoroutine(InitScreens());
}

Routine MainGUIManager::InitScreens() {
    SCREENS.clear();
    // Copied so that the screen loaded now and the one shown a frame later are the same, even if
    // StartGameScreen changes in between.
    const GAME_SCREEN first = StartGameScreen;
    LoadScreen(first);
    co_await NextFrame{};
    setScreen(first);
}

ScreenBase* MainGUIManager::GetScreen(GAME_SCREEN screen, bool isForceLoad) {
    auto it = SCREENS.find(screen);
    // An entry whose screen is gone counts as not loaded, and a forced load then replaces it.
    if (it != SCREENS.end() && it->second) return it->second.get();
    return isForceLoad ? LoadScreen(screen) : nullptr;
}

// Does not look in SCREENS first: calling it for a loaded screen makes a second copy and replaces
// the entry. GetScreen is the call that reuses one.
ScreenBase* MainGUIManager::LoadScreen(GAME_SCREEN screen) {
    const std::string_view name = EnumName(screen);
    if (name.empty()) {
        Log::Warn("MainGUIManager: no screen for value {}", static_cast<int>(screen));
        return nullptr;
    }
    GameObject* proto = Resources::LoadTemplate(std::string(kScreenFolder) + std::string(name));
    if (!proto) return nullptr;
    GameObject* go = Instantiate(proto);
    if (!go) return nullptr;
    // The template's local position is noted before parenting and set again after it; the scale is
    // forced to 1 whatever the template has.
    const Vector3 local = go->transform()->localPosition();
    go->transform()->SetParent(ScreenContainer.get(), false);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalScale({1, 1, 1});
    ScreenBase* base = go->GetComponent<ScreenBase>();
    if (!base) {
        Log::Warn("MainGUIManager: template '{}{}' has no screen", kScreenFolder, name);
        Destroy(go);
        return nullptr;
    }
    SCREENS[screen] = base;
    go->SetActive(false);
    return base;
}

void MainGUIManager::SetScreen(GAME_SCREEN screen) {
    // The new screen is fetched before the old one is touched, so a failed load leaves the current
    // screen showing.
    ScreenBase* next = GetScreen(screen, true);
    if (!next) {
        Log::Warn("MainGUIManager: screen {} cannot be shown", EnumName(screen));
        return;
    }
    if (screen == currentScreen_) return;
    // Passing false avoids loading a missing old screen just to hide it; on the first switch there
    // is usually none.
    if (ScreenBase* old = GetScreen(currentScreen_, false)) {
        old->OnDeactive();
        old->gameObject()->SetActive(false);
    }
    next->gameObject()->SetActive(true);
    // Runs with the object already active, while currentScreen_ still names the old screen.
    next->OnActive();
    if (MainGameManager* mgm = MainGameManager::Instance()) mgm->currentScreen = next;
    lastScreen_ = currentScreen_;
    currentScreen_ = screen;
    if (Transform* parent = next->transform()->parent())
        if (auto* panel = parent->gameObject()->GetComponent<ui::UIPanel>()) panel->Refresh();
}

void MainGUIManager::setScreen(GAME_SCREEN screen) {
    if (MainGUIManager* m = instance()) m->SetScreen(screen);
}

ScreenBase* MainGUIManager::getScreen(GAME_SCREEN screen) {
    MainGUIManager* m = instance();
    return m ? m->GetScreen(screen, true) : nullptr;
}

void MainGUIManager::GoBackLastScreen() {
    // SetScreen swaps the two names, so going back twice returns to the starting screen: from B
    // with last A, to A, then to B.
    if (MainGUIManager* m = instance()) m->SetScreen(m->LastScreen());
}

}  // namespace game

using engine::Behaviour;
using game::MainGUIManager;
TAVIK_REGISTER(MainGUIManager, Behaviour) {
    c.Field("ScreenContainer", &MainGUIManager::ScreenContainer);
    c.Field("PopupContainer", &MainGUIManager::PopupContainer);
    c.Field("StartGameScreen", &MainGUIManager::StartGameScreen);
}
