#pragma once
// The base-mode popups against the game server (the built one, a child process on 127.0.0.1): the
// server client logged in as a device, its base-mode replies routed to the run's base-mode adapter
// as the start-up routes them, a popup layer under a UI root, the shipped English texts, and taps
// as a player gives them.
#include <gtest/gtest.h>

#include <string>

#include "basemode_scene.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "foundation/PopupYes.h"
#include "net/tests/NetTestSupport.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"

namespace game::basemodetest {

class PopupServerTest : public testing::GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        if (IsSkipped()) return;
        ASSERT_NE(testing::OpenBaseModeScene(world_), nullptr);
    }
    void TearDown() override {
        platform::HttpClient::WaitIdle(30);
        ui::Localization::Clear();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Settle();
    }
    // `path` under the popup's object: a child that a player taps once it stands still on the screen.
    void Tap(engine::Component* popup, const std::string& path) {
        ASSERT_NE(popup, nullptr) << "no popup to tap " << path;
        engine::Transform* t = popup->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        Tap(t->gameObject());
    }
    void Tap(engine::GameObject* go) {
        engine::Vector2 last{-1, -1};
        int still = 0;
        const bool ready = Pump(
            [&] {
                if (!go->activeInHierarchy()) return false;
                const engine::Vector2 p = ui::UICamera::ScreenPointOf(go);
                still = engine::Vector2::Distance(p, last) < 0.5f ? still + 1 : 0;
                last = p;
                return still >= 3 && ui::UICamera::Raycast(p) == go;
            },
            10);
        ASSERT_TRUE(ready) << go->name() << " cannot be tapped";
        ASSERT_TRUE(ui::UICamera::Tap(go));
        Frames(3);
    }
    // A tap whose request's reply has been handled when it returns.
    void TapAndWait(engine::Component* popup, const std::string& path) {
        const int before = popups->waitCloses;
        Tap(popup, path);
        ASSERT_TRUE(Pump([&] { return popups->waitCloses > before; })) << "no reply to " << path;
        Frames(1);
    }
    static std::string Label(engine::Component* popup, const std::string& path) {
        engine::Transform* t = popup ? popup->transform()->Find(path) : nullptr;
        auto* label = t ? t->gameObject()->GetComponent<ui::UILabel>() : nullptr;
        return label ? label->text() : "(no label " + path + ")";
    }
    static bool Shown(engine::Component* popup, const std::string& path) {
        engine::Transform* t = popup ? popup->transform()->Find(path) : nullptr;
        return t && t->gameObject()->activeInHierarchy();
    }
    const GamerInfo& Gamer() const { return *http->UserInfo().Gamer; }
    // The popup's message shown by the popup itself (PopupYes): its title, or "" without one.
    static std::string MessageTitle() {
        PopupYes* p = PopupYes::instance().get();
        return p && p->titleLabel ? p->titleLabel->text() : "";
    }
};

}  // namespace game::basemodetest
