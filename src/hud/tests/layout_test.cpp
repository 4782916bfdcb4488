// The control layout editor: a control dragged and scaled by touch, saved into the device
// preferences, applied to the live controls and kept across a restart of the World; reset, cancel
// and the presets of the device types.
#include "engine/PlayerPrefs.h"
#include "hud/PopupCostumUI.h"
#include "hud/PopupPause.h"
#include "hud/TavikCustomObjectHelper.h"
#include "hud/TavikCustomUI.h"
#include "hud/TavikDotScaler.h"
#include "hud_support.h"
#include "player_standins.h"

namespace game::hudtest {
namespace {

using namespace engine;

// Walks the layout editor the way a player does: pause, open the editor, drag and scale the copies
// of the controls, then save or cancel. The copies start from the stored layout, or from the
// device type's preset when nothing is stored, and a save writes them to the preferences and to
// the live controls. The tests compare these three places: the editor's copies, the preferences
// and the objects under HUD/Controls. The corner handle's arithmetic is tested apart, without a
// mission.
class LayoutEditor : public MissionFixture {
protected:
    PopupCostumUI* OpenEditor() {
        Tap(Hud("HUD/TopBar/PauseBtn"));
        PopupPause* pause = PopupPause::Instance().get();
        EXPECT_NE(pause, nullptr);
        // The fatal assertions return void and cannot be used in a function with a result, so a
        // missing popup is reported above and passed on as null. Callers check the editor before
        // using it.
        if (!pause) return nullptr;
        Tap(pause->transform()->Find("CustomHUD")->gameObject());
        return PopupCostumUI::Instance().get();
    }
    static GameObject* Child(Component* c, const char* path) {
        Transform* t = c ? c->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    Vector3 Live(const char* control) const {
        return Hud(std::string("HUD/Controls/") + control)->transform()->localPosition();
    }
    TavikMoveStick* stick() const { return HudPart<TavikMoveStick>("HUD/Controls/JoyStick"); }
};

TEST_F(LayoutEditor, AMovedAndScaledButtonIsKeptAcrossARestart) {
    const CustomUICfg* preset =
        ConfigManager::instance().OtherCfg()->GetCustomUICfg("Default", CustomUIType::LOCK);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(Live("LockBtn"), Vector3(preset->X, preset->Y, 0)) << "a fresh install lays out the preset";

    PopupCostumUI* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(gm->pause) << "time stands still while the editor is open";
    EXPECT_FALSE(Hud("HUD/Controls")->activeSelf()) << "the live layout is hidden";
    GameObject* lock = editor->LockBtn.get();
    EXPECT_EQ(lock->transform()->localPosition(), Vector3(preset->X, preset->Y, 0));

    // Drag the lock button's copy 100 pixels left and 50 up (the screen is the design's size).
    const Vector2 from = ui::UICamera::ScreenPointOf(lock);
    Drag(from, from + Vector2(-100, 50));
    // Kept as a copy, because the checks after the save and after the restart compare against it
    // when this object is gone.
    const Vector3 moved = lock->transform()->localPosition();
    EXPECT_NEAR(moved.x, preset->X - 100, 0.5f);
    EXPECT_NEAR(moved.y, preset->Y + 50, 0.5f);

    // The selection box now follows it: drag its top-right handle outward to grow it.
    auto* helper = FindObjectOfType<TavikCustomObjectHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->edittingObject.get(), lock);
    GameObject* handle = Child(helper, "TopRight");
    const Vector2 h = ui::UICamera::ScreenPointOf(handle);
    // The handle must be the topmost thing at that point; otherwise the drag would go to a control
    // beneath or beside it and the scale would say nothing about the handle.
    ASSERT_EQ(ui::UICamera::Raycast(h), handle);
    // Four moves of 15 pixels right and up, the outward direction of this corner, so the control
    // grows.
    Drag(h, h + Vector2(60, 60), 4);
    const float scale = lock->transform()->localScale().x;
    EXPECT_GT(scale, 1.05f);
    EXPECT_LE(scale, 2.0f);
    EXPECT_EQ(helper->edittingObject.get(), lock) << "holding a handle keeps the box";

    Tap(Child(editor, "Buttons/Save"));
    EXPECT_FALSE(PopupCostumUI::Instance());
    EXPECT_FALSE(gm->pause);
    EXPECT_TRUE(Hud("HUD/Controls")->activeSelf());
    EXPECT_NEAR(Live("LockBtn").x, moved.x, 1e-3f);
    EXPECT_NEAR(Hud("HUD/Controls/LockBtn")->transform()->localScale().x, scale, 1e-4f);
    EXPECT_NEAR(PlayerPrefs::GetFloat("LOCK_X", 0), moved.x, 1e-3f);
    ASSERT_NE(stick(), nullptr);
    ASSERT_FALSE(stick()->scales.empty()) << "the joystick's scale reaches the move stick";

    // The app starts again on the same device: the mission lays the controls out as saved.
    hw.Restart();
    // The restart destroyed the old World with its objects, so the fixture's manager, player and
    // HUD pointers are stale until this call sets them again. The editor and lock pointers from
    // before must not be used any more.
    OpenMission();
    EXPECT_NEAR(Live("LockBtn").x, moved.x, 1e-3f);
    EXPECT_NEAR(Live("LockBtn").y, moved.y, 1e-3f);
    EXPECT_NEAR(Hud("HUD/Controls/LockBtn")->transform()->localScale().x, scale, 1e-4f);
    EXPECT_EQ(Live("JumpBtn"), TavikCustomUI::GetPresetData(CustomUIType::JUMP)->position)
        << "the others untouched";
}

TEST_F(LayoutEditor, ResetThenCancelKeepsTheLayoutAndResetThenSaveStoresThePreset) {
    // Stored after the mission was laid out, so the editor can show 10, 20 only by reading the
    // preferences when it opens.
    TavikCustomUI::SetUICustomData(CustomUIType::FIRE, {10, 20, 0}, {1.5f, 1.5f, 1});
    PopupCostumUI* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->FireBtn->transform()->localPosition(), Vector3(10, 20, 0));
    Tap(Child(editor, "Buttons/Reset"));
    const auto preset = TavikCustomUI::GetPresetData(CustomUIType::FIRE);
    EXPECT_EQ(editor->FireBtn->transform()->localPosition(), preset->position);
    Tap(Child(editor, "Buttons/Cancel"));
    // The reset moved the editor's copy only: the stored value is still the 10 written at the
    // start, and the live button follows it after the cancel.
    EXPECT_EQ(PlayerPrefs::GetFloat("FIRE_X", 0), 10) << "nothing is stored before a save";
    EXPECT_EQ(Live("FireBtn"), Vector3(10, 20, 0));

    editor = OpenEditor();
    Tap(Child(editor, "Buttons/Reset"));
    Tap(Child(editor, "Buttons/Save"));
    for (CustomUIType type : TavikCustomUI::kTypes) {
        const auto p = TavikCustomUI::GetPresetData(type);
        // A save writes position and scale for every listed control, including those the player
        // never touched.
        for (const char* suffix : {"_X", "_Y", "_S"})
            EXPECT_TRUE(PlayerPrefs::HasKey(TavikCustomUI::Key(type, suffix)));
        EXPECT_EQ(PlayerPrefs::GetFloat(TavikCustomUI::Key(type, "_X"), -1), p->position.x);
        EXPECT_EQ(PlayerPrefs::GetFloat(TavikCustomUI::Key(type, "_S"), -1), p->scale.x);
    }
    // The back key cancels.
    editor = OpenEditor();
    editor->OnBackBtnClick();
    EXPECT_FALSE(PopupCostumUI::Instance());
    EXPECT_FALSE(gm->pause);
}

TEST_F(LayoutEditor, AnIPadLaysOutThePresetOfItsDeviceType) {
    const CustomUICfg* ipad =
        ConfigManager::instance().OtherCfg()->GetCustomUICfg("iPad", CustomUIType::JOYSTICK);
    ASSERT_NE(ipad, nullptr);
    PlayerPrefs::SetString("DeviceUIType", "iPad");
    // Nothing is saved for the joystick in this fresh data folder, so the lookup falls back to the
    // preset. The device type is read at the call, which is why setting it after the mission
    // opened still counts.
    auto data = TavikCustomUI::GetUICustomData(CustomUIType::JOYSTICK);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->position, Vector3(ipad->X, ipad->Y, 0));
    EXPECT_EQ(data->scale, Vector3(ipad->S, ipad->S, 1));
}

TEST(DotScaler, EachCornerGrowsOutwardByOneStepWithinItsBounds) {
    using T = TavikDotScaler::DotScalertype;
    struct Case {
        T type;
        float dx, dy;
        bool grows;
    };
    // The cases fit one rule: a handle grows the control when neither axis of the drag points
    // inward, and zero counts as outward. So at the bottom left (0, 0) grows, while (-1, 0.2) does
    // not, because its small upward part points inward.
    const Case cases[] = {
        {T::TOPRIGHT, 1, 0, true},   {T::TOPRIGHT, 0, 1, true},     {T::TOPRIGHT, -1, -1, false},
        {T::BOTLEFT, -1, -1, true},  {T::BOTLEFT, -1, 0.2f, false}, {T::BOTLEFT, 0, 0, true},
        {T::TOPLEFT, -1, 1, true},   {T::TOPLEFT, 1, 1, false},     {T::BOTRIGHT, 0, -1, true},
        {T::BOTRIGHT, -1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TavikDotScaler::Grows(c.type, c.dx, c.dy), c.grows) << static_cast<int>(c.type);

    // Grows needs no World, but the objects created from here on do.
    HudWorld hw;
    GameObject* target = GameObject::Create("Control");
    auto* dot = GameObject::Create("Dot")->AddComponent<TavikDotScaler>();
    dot->Type = T::TOPRIGHT;
    dot->SetTargetObject(target);
    // More drags than needed: the scale climbs from 1 and stops at 2, and the 60 drags back stop
    // at 0.5. The length of a drag does not matter, only its direction.
    for (int i = 0; i < 40; ++i) dot->OnDrag({3, 2});
    EXPECT_FLOAT_EQ(target->transform()->localScale().x, 2.0f);
    for (int i = 0; i < 60; ++i) dot->OnDrag({-3, -2});
    EXPECT_FLOAT_EQ(target->transform()->localScale().x, 0.5f);
    dot->OnDrag({-3, -2});
    // One more drag at the lower bound changes nothing. Height follows width, while depth keeps
    // its 1.
    EXPECT_FLOAT_EQ(target->transform()->localScale().y, 0.5f);
    EXPECT_EQ(target->transform()->localScale().z, 1);
}

}  // namespace
}  // namespace game::hudtest
