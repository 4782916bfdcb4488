// World markers over a small mission: a threat marker following an enemy on screen and pointing at
// it from a circle off screen, dying with it; target markers at the screen's edges; name and
// pick-up markers.
#include "hud/EnemyWarningIndicator.h"
#include "hud/HUDIndicator.h"
#include "hud/IndicatorCreator.h"
#include "hud/OpponentIndicator.h"
#include "hud/PickableIndicator.h"
#include "hud_support.h"
#include "ui/UIRoot.h"

namespace game::hudtest {
namespace {

using namespace engine;

// Places targets around a player who looks along +z, steps a frame or more and compares each
// marker's place on screen with the camera's own projection of the target. Markers come from three
// sources: the HUD makes threat markers for enemies, a creator component makes a target marker for
// its object, and name and pick-up markers are instantiated from their prefabs. Off screen, threat
// markers move to a circle round the centre and target markers to the screen's edge. Scaled time
// separates delays that count game time from those that count real time.
class Markers : public MissionFixture {
protected:
    Camera* camera() const { return player->camera; }
    // Where the HUD shows a marker, in screen pixels.
    Vector2 ScreenOf(GameObject* marker) const {
        // The root is looked up on each call, so the result stays right after a marker is moved
        // under another root.
        return ui::UIRoot::Find(marker)->WorldToScreen(marker->transform()->position());
    }
    Vector2 Expected(const Vector3& world) const {
        // The third component is the depth before the camera and is dropped.
        const Vector3 p = camera()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Asks about the whole parent chain, so a sprite under a hidden parent counts as hidden; an
    // empty reference does too.
    static bool Active(const Ref<ui::UISprite>& s) { return s && s->gameObject()->activeInHierarchy(); }
    static const Vector2 kCentre;
};
// The middle of a 1280 x 720 screen; the edge checks further down use the same 720.
const Vector2 Markers::kCentre{640, 360};

struct Enemy {
    GameObject* go = nullptr;
    FakeBaseScript* brain = nullptr;
    FakeGunScript* gun = nullptr;
};

// Builds a soldier with a recording brain and gun. The brain must point to the gun, as the marker
// is handed the brain and has to learn from it whether the enemy fires. The World owns the object,
// and the struct only holds pointers to it.
Enemy MakeEnemy(Vector3 at) {
    Enemy e;
    e.go = GameObject::Create("Soldier");
    e.go->transform()->SetPosition(at);
    e.brain = e.go->AddComponent<FakeBaseScript>();
    e.gun = e.go->AddComponent<FakeGunScript>();
    e.brain->gun = e.gun;
    return e;
}

TEST_F(Markers, AThreatMarkerFollowsItsEnemyOnScreenAndPointsAtItFromOffScreen) {
    Enemy e = MakeEnemy({0, 0, 10});
    // A gunner's marker shows while its gun is firing, so the gun is set off before the marker is
    // made.
    e.gun->firing = true;
    auto* marker = dynamic_cast<EnemyWarningIndicator*>(hud->ShowEnemyWarningIndicator(e.go, e.brain, 0.75f));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject()->name(), "Soldier_EnemyWarningindicator");
    EXPECT_EQ(marker->transform()->parent(), hud->IndicatorRoot()->transform());
    Frames(1);
    EXPECT_TRUE(Active(marker->icon));
    EXPECT_FALSE(Active(marker->iconOfScreen));
    // The last argument of the call is a height above the enemy's position: the enemy stands at y
    // 0 and the marker is expected at 0.75.
    EXPECT_NEAR(Vector2::Distance(ScreenOf(marker->gameObject()), Expected({0, 0.75f, 10})), 0, 1.0f);

    e.go->transform()->SetPosition({3, 0, 8});
    Frames(1);
    EXPECT_NEAR(Vector2::Distance(ScreenOf(marker->gameObject()), Expected({3, 0.75f, 8})), 0, 1.0f)
        << "the marker follows its enemy";
    EXPECT_GT(ScreenOf(marker->gameObject()).x, kCentre.x + 100);

    // Behind the player: off screen, the pointer on a circle of 130 pixels below the centre,
    // turned towards the enemy.
    e.go->transform()->SetPosition({0, 0, -10});
    Frames(1);
    EXPECT_FALSE(Active(marker->icon));
    EXPECT_TRUE(Active(marker->iconOfScreen));
    const Vector2 off = ScreenOf(marker->gameObject());
    EXPECT_NEAR(off.x, kCentre.x, 1.0f);
    // Directly behind gives (640, 360 - 130) = (640, 230), with the pointer turned half round to
    // face down. The angle is compared without its sign, because 180 and -180 are the same turn.
    EXPECT_NEAR(off.y, kCentre.y - 130, 1.0f);
    EXPECT_NEAR(std::fabs(marker->iconOfScreen->transform()->localEulerAngles().z), 180, 0.5f);
    // To the right, at the right of the circle.
    e.go->transform()->SetPosition({10, 0, 0});
    Frames(1);
    // An enemy level with the player on the right gives (640 + 130, 360) = (770, 360).
    EXPECT_NEAR(ScreenOf(marker->gameObject()).x, kCentre.x + 130, 1.0f);
    EXPECT_NEAR(ScreenOf(marker->gameObject()).y, kCentre.y, 1.0f);
}

// A marker keeps the HUD root it found; moved under another root, it places itself by that one, and
// back under the HUD's once the other is gone.
TEST_F(Markers, AThreatMarkerMovedUnderAnotherRootPlacesItselfByThatRoot) {
    Enemy e = MakeEnemy({0, 0, 10});
    e.gun->firing = true;
    auto* marker = dynamic_cast<EnemyWarningIndicator*>(hud->ShowEnemyWarningIndicator(e.go, e.brain, 0.75f));
    ASSERT_NE(marker, nullptr);
    Frames(1);
    GameObject* other = GameObject::Create("OtherRoot");
    other->transform()->SetPosition({2000, 0, 0});
    // Both the offset and the height differ from the HUD's root, so a marker that still used the
    // root it first found would land visibly elsewhere.
    other->AddComponent<ui::UIRoot>()->manualHeight = 360;
    Transform* home = marker->transform()->parent();
    marker->transform()->SetParent(other->transform());
    e.go->transform()->SetPosition({3, 0, 8});
    Frames(1);
    // Makes sure that the screen position below is measured by the new root.
    ASSERT_EQ(ui::UIRoot::Find(marker->gameObject()), other->GetComponent<ui::UIRoot>());
    EXPECT_NEAR(Vector2::Distance(ScreenOf(marker->gameObject()), Expected({3, 0.75f, 8})), 0, 1.0f);

    // The marker must leave the other root before that root is destroyed, or it would be destroyed
    // along with it.
    marker->transform()->SetParent(home);
    Destroy(other);
    e.go->transform()->SetPosition({-2, 0, 9});
    Frames(1);
    EXPECT_NEAR(Vector2::Distance(ScreenOf(marker->gameObject()), Expected({-2, 0.75f, 9})), 0, 1.0f);
}

TEST_F(Markers, AGunnersMarkerHidesOnceItsGunIsQuietAndAMeleeMarkerStays) {
    Enemy gunner = MakeEnemy({-1, 0, 10});
    Enemy melee = MakeEnemy({1, 0, 10});
    melee.brain->meleeEnemy = true;
    gunner.gun->firing = true;
    // In seconds, counted from when the gun falls quiet.
    gunner.gun->delayTimeToHideIndicator = 1;
    auto* g =
        dynamic_cast<EnemyWarningIndicator*>(hud->ShowEnemyWarningIndicator(gunner.go, gunner.brain, 0.5f));
    auto* m =
        dynamic_cast<EnemyWarningIndicator*>(hud->ShowEnemyWarningIndicator(melee.go, melee.brain, 0.5f));
    Frames(2);
    EXPECT_TRUE(Active(g->icon));
    gunner.gun->firing = false;
    Time::SetTimeScale(0.5f);
    Seconds(1.8);  // 0.9 s of game time
    EXPECT_TRUE(Active(g->icon)) << "the hide delay counts game time";
    // Another 0.2 s of game time brings the total to 1.1 s, past the delay of 1. Counted in real
    // time, the marker would have gone before the check above.
    Seconds(0.4);
    EXPECT_FALSE(Active(g->icon));
    EXPECT_TRUE(Active(m->icon)) << "a melee enemy's marker stays";
    gunner.gun->firing = true;
    Frames(1);
    EXPECT_TRUE(Active(g->icon)) << "a new shot shows it again";
    Time::SetTimeScale(1);
}

TEST_F(Markers, AtItsEnemysDeathAThreatMarkerShowsTheDeadIconForASecondOfGameTime) {
    Enemy e = MakeEnemy({0, 0, 10});
    auto* marker = dynamic_cast<EnemyWarningIndicator*>(hud->ShowEnemyWarningIndicator(e.go, e.brain, 0.5f));
    Frames(1);
    // A reference that turns empty once the object is destroyed; the plain marker pointer cannot
    // tell this and must not be used after that.
    Ref<GameObject> go(marker->gameObject());
    Time::SetTimeScale(0.03f);
    // Starts the ending and does not remove the marker at once: the icon changes first and the
    // object goes later.
    marker->DestroyIndicator();
    Frames(1);
    EXPECT_EQ(marker->icon->spriteName(), "dead_icon");
    EXPECT_EQ(marker->icon->width(), 30);
    EXPECT_EQ(marker->icon->color, Color::white);
    // 20 s at a scale of 0.03 is 0.6 s of game time. The 1.1 s at normal speed that follow bring
    // it to 1.7 s, past the one second.
    Seconds(20);
    EXPECT_TRUE(go) << "one second of game time is 33 s of real time at 0.03";
    Time::SetTimeScale(1);
    Seconds(1.1);
    EXPECT_FALSE(go);
}

TEST_F(Markers, AMarkerWhoseTargetIsGoneDestroysItself) {
    Enemy e = MakeEnemy({0, 0, 10});
    Ref<GameObject> marker(GameObjectOf(hud->ShowEnemyWarningIndicator(e.go, e.brain, 0.5f)));
    Frames(1);
    // Only the enemy is destroyed and nobody tells the marker, which has to notice the loss by
    // itself in its own updates.
    Destroy(e.go);
    Frames(2);
    EXPECT_FALSE(marker);
}

class TargetMarkers : public Markers {
protected:
    // Creates an object whose creator component will make its marker. The fields are filled in
    // before the next frame, in time for the creator to act on them, so a caller must run a frame
    // before using the marker.
    IndicatorCreator* MakeTarget(const char* name, Vector3 at, bool isEnemy = false,
                                 bool showOnStart = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<IndicatorCreator>();
        c->IsEnemy = isEnemy;
        c->ShowOnStart = showOnStart;
        c->text = "RevivalBtn";  // any key with a text
        return c;
    }
};

TEST_F(TargetMarkers, ACreatorMakesItsMarkerAndListsItWithTheMissionManager) {
    IndicatorCreator* shown = MakeTarget("Crate", {0, 0, 10});
    IndicatorCreator* red = MakeTarget("Boss", {2, 0, 10}, true, false);
    Frames(2);
    ASSERT_TRUE(shown->m_HUDIndicator);
    EXPECT_EQ(shown->m_HUDIndicator->gameObject()->name(), "Crate_indicator");
    EXPECT_EQ(shown->m_HUDIndicator->visible_icon_spriteName, "indicator");
    EXPECT_EQ(red->m_HUDIndicator->visible_icon_spriteName, "indicator_red");
    EXPECT_EQ(red->m_HUDIndicator->ofscreen_icon_spriteName, "ofscreen_indicator_red");
    ASSERT_EQ(gm->indicators.size(), 1u);
    EXPECT_EQ(gm->indicators[0], shown);
    EXPECT_FALSE(red->IsIndicatorActive()) << "not shown on start: hidden and off the list";
    red->ShowIndicator();
    EXPECT_TRUE(red->IsIndicatorActive());
    // Showing puts the creator on the manager's list within the call, with no frame in between.
    EXPECT_EQ(gm->indicators.size(), 2u);
    EXPECT_EQ(LabelText(shown->m_HUDIndicator->textLb.get()), "Revive");
}

TEST_F(TargetMarkers, OffScreenATargetMarkerSitsAtTheEdgeTowardsItsTarget) {
    IndicatorCreator* behind = MakeTarget("Behind", {0, 0, -20});
    IndicatorCreator* above = MakeTarget("Above", {0, 60, 10});
    Frames(3);
    HUDIndicator* b = behind->m_HUDIndicator.get();
    HUDIndicator* a = above->m_HUDIndicator.get();
    // A marker's centre stays half its size inside the edge, so the icon is not cut off: the
    // bottom is at half and the top at 720 - half.
    const float half = b->localSize / 2;
    EXPECT_NEAR(ScreenOf(b->gameObject()).y, half, 1.0f) << "straight behind: the bottom edge";
    EXPECT_NEAR(ScreenOf(b->gameObject()).x, kCentre.x, 1.0f);
    EXPECT_NEAR(std::fabs(b->icon->transform()->localEulerAngles().z), 180, 0.5f);
    EXPECT_EQ(b->icon->spriteName(), "ofscreen_indicator");
    EXPECT_EQ(LabelText(b->textLb.get()), "") << "no text off screen";
    EXPECT_TRUE(b->isShowBlinkEffect);
    EXPECT_NEAR(ScreenOf(a->gameObject()).y, 720 - half, 1.0f) << "ahead but above the view: the top edge";
    // An angle of 0 points up and 180 points down, so the icon's turn agrees with the edge it sits
    // at.
    EXPECT_NEAR(a->icon->transform()->localEulerAngles().z, 0, 0.5f);

    // Brought into view: the on-screen sprite, the description and the distance.
    behind->transform()->SetPosition({0, 0, 20});
    behind->ShowDistance = true;
    b->isShowDistance = true;
    // Long enough for the blink started off screen to run out; checked earlier, the icon could be
    // in the dark half of a blink.
    Seconds(0.7);
    EXPECT_EQ(b->icon->spriteName(), "indicator");
    EXPECT_TRUE(b->icon->gameObject()->activeSelf()) << "the blink ends with the icon shown";
    // The target is 20 units ahead, and the camera's height of 1.6 hardly matters: the root of 400
    // + 2.56 is 20.06, which still shows as 20.
    EXPECT_EQ(LabelText(b->textLb.get()), "Revive\n20m");
}

TEST_F(Markers, ANameMarkerShowsOnlyWhileItsTargetIsOnScreen) {
    GameObject* ally = GameObject::Create("Ally");
    ally->transform()->SetPosition({0, 0, 10});
    GameObject* go = Instantiate(Resources::Load<GameObject>("Prefabs/GUI/AlliedIndicator"),
                                 hud->PickableIndicatorRoot()->transform());
    auto* marker = go->GetComponent<IOpponentIndicator>();
    ASSERT_NE(marker, nullptr);
    // The target, its name and the height above it: 2.5 over an ally on the ground is where the
    // marker is expected below.
    marker->SetData(ally->transform(), "Sergeant", 2.5f);
    Frames(1);
    auto* name = dynamic_cast<OpponentIndicator*>(marker);
    EXPECT_TRUE(name->Root->activeInHierarchy());
    EXPECT_EQ(LabelText(name->textLb.get()), "Sergeant");
    EXPECT_NEAR(Vector2::Distance(ScreenOf(go), Expected({0, 2.5f, 10})), 0, 1.0f);
    ally->transform()->SetPosition({0, 0, -10});
    Frames(1);
    EXPECT_FALSE(name->Root->activeInHierarchy());
}

TEST_F(TargetMarkers, APickUpMarkerHidesTheItemsOwnMarkerWhileItShows) {
    IndicatorCreator* creator = MakeTarget("Rifle", {0, 0, 10});
    // Lets the creator make its own marker first, so that there is one for the pick-up marker to
    // hide and bring back.
    Frames(1);
    GameObject* go = Instantiate(Resources::Load<GameObject>("Prefabs/GUI/PickableIndicator"),
                                 hud->PickableIndicatorRoot()->transform());
    auto* pick = go->GetComponent<PickableIndicator>();
    pick->SetData(creator->transform(), "AK-47", "", 0.25f);
    EXPECT_FALSE(pick->BulletSprite->gameObject()->activeSelf()) << "no ammunition text, no bullet";
    // Called before any show on purpose: a hide must give back only what a show took away.
    pick->Hide();
    EXPECT_TRUE(creator->IsIndicatorActive()) << "a hide without a show leaves the item's marker";
    pick->Show(true);
    EXPECT_TRUE(pick->IsVisible());
    EXPECT_EQ(pick->textLb->color, Color(0, 1, 0, 1));
    // The item's own marker gives way at once, so the two do not stand over the same object; the
    // hide below restores it, also without a frame.
    EXPECT_FALSE(creator->IsIndicatorActive());
    pick->Hide();
    EXPECT_FALSE(pick->IsVisible());
    EXPECT_TRUE(creator->IsIndicatorActive());
}

}  // namespace
}  // namespace game::hudtest
