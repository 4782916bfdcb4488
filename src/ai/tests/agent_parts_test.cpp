// The agent's parts on their own: cover finding, aim rotation, the animation drivers, boss sounds,
// zombie idle variety and the agents' scene components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "agent_support.h"
#include "ai/agent/AdjustPriorityScript.h"
#include "ai/agent/CoverSearch.h"
#include "ai/agent/BossSoundManager.h"
#include "ai/agent/ChangeBehaviour.h"
#include "ai/agent/CreateSoundScript.h"
#include "ai/agent/KeepDistanceWithOtherObj.h"
#include "ai/agent/SoundScript.h"
#include "ai/agent/ZombieAIStateMachine.h"
#include "engine/Random.h"
#include "engine/audio/AudioClip.h"

namespace game::agenttest {
namespace {

using AgentParts = AgentArena;

// ---- cover

struct FinderCase : AgentArena {
    // Both pointers stay null until MakeFinder runs. The scene owns the objects, so nothing here
    // deletes them.
    CoverFinderScript* finder = nullptr;
    GameObject* me = nullptr;
    // Starts a seeker and runs one frame, after which its coverNodeScripts holds the nodes of
    // controller->covers. A test that wants other nodes must therefore change controller->covers
    // before calling this.
    void MakeFinder(Vector3 at) {
        me = GameObject::Create("Seeker");
        me->transform()->SetPosition(at);
        finder = me->AddComponent<CoverFinderScript>();
        Frames(1);
    }
};

TEST_F(FinderCase, TheCombatBandPicksTheNearerValidNodeAndSkipsTakenOnes) {
    MakeFinder({5, 0, -2});
    ASSERT_EQ(finder->coverNodeScripts.size(), 2u) << "the registry's nodes";
    // The second argument is the point to defend; null means that nodes are not limited to the
    // surroundings of one.
    CoverData d = finder->FindStaticCover(playerAim, nullptr);
    ASSERT_TRUE(d.foundCover);
    EXPECT_EQ(d.coverNodeScript.get(), coverB);
    EXPECT_FALSE(d.isDynamicCover);
    EXPECT_EQ(d.firingPosition, coverB->GetSightNodePosition());
    EXPECT_EQ(finder->lastCoverPos, coverB->GetPosition());

    // The search above recorded coverB as the last cover taken, which alone would rule it out.
    // Forgetting it leaves the occupied flag as the reason for skipping coverB.
    finder->ResetLastCoverPos();
    coverB->setOccupied(true);
    d = finder->FindStaticCover(playerAim, nullptr);
    EXPECT_EQ(d.coverNodeScript.get(), coverA) << "a held node is never shared";

    // Near the last cover taken: the other one.
    coverB->setOccupied(false);
    // One unit from coverB gives a squared distance of 1, too close to the last cover taken, while
    // coverA lies far enough away to pass.
    finder->lastCoverPos = coverB->GetPosition() + Vector3(1, 0, 0);
    d = finder->FindStaticCover(playerAim, nullptr);
    EXPECT_EQ(d.coverNodeScript.get(), coverA);

    // A node that does not hide (the target behind the wall with it) is no cover.
    finder->ResetLastCoverPos();
    GameObject* behind = GameObject::Create("Behind");
    behind->transform()->SetPosition({2, 1.2f, -12});
    d = finder->FindStaticCover(behind->transform(), nullptr);
    EXPECT_NE(d.coverNodeScript.get(), coverA);
    EXPECT_NE(d.coverNodeScript.get(), coverB);
}

TEST_F(FinderCase, BeforeAnyCoverTheOriginCountsAsTheLastCoverTaken) {
    // The squared distance from (0, 0, 0) is 1 + 0.25 + 0.25 = 1.5, well below 4 * 4 = 16, so the
    // node is refused for as long as the origin stands for the last cover.
    CoverNodeScript* origin = MakeCover("AtOrigin", {1, 0.5f, 0.5f});
    GameObject* lowWall = GameObject::Create("LowWall");
    lowWall->transform()->SetPosition({1, 0.6f, 1.5f});
    // Centred at height 0.6 and 1.2 high, the box reaches from the ground to 1.2 and covers x from
    // 0 to 2, between the node at z 0.5 and the target at z 12.
    lowWall->AddComponent<BoxCollider>()->size = {2, 1.2f, 0.4f};
    controller->covers = {origin};
    MakeFinder({3, 0, -1});
    // With the dynamic search on, a spot beside some wall could set foundCover and hide what
    // happened to the node.
    finder->shouldUseDynamicCover = false;
    GameObject* far = GameObject::Create("Far");
    far->transform()->SetPosition({1, 1.2f, 12});
    // The node must hide from this target to begin with; otherwise the refusal below could come
    // from the line tests and not from the distance to the origin.
    ASSERT_TRUE(origin->ValidCoverCheck(far->transform()->position()));
    EXPECT_FALSE(finder->FindStaticCover(far->transform(), nullptr).foundCover) << "within 4 of (0, 0, 0)";
    finder->ResetLastCoverPos();
    EXPECT_TRUE(finder->FindStaticCover(far->transform(), nullptr).foundCover);
}

TEST_F(FinderCase, DefendingAPointKeepsCoverNearItAndRandomCoverToo) {
    MakeFinder({5, 0, -2});
    GameObject* post = GameObject::Create("Post");
    post->transform()->SetPosition({-2, 0, -10});
    // The searches compare squared distances, so the squared field is written directly.
    finder->defendingDistSquared = 9;  // within 3 of the post: A only
    CoverData d = finder->FindStaticCover(playerAim, post->transform());
    EXPECT_EQ(d.coverNodeScript.get(), coverA);
    // The choice is random now, so it is repeated: a single search could hit coverA by luck even
    // if coverB were eligible. The last cover taken is not reset in between, so the expectation
    // also needs this method to accept the same node again.
    finder->currentCoverSeekMethod = CoverSeekMethods::RandomCover;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(finder->FindStaticCover(playerAim, post->transform()).coverNodeScript.get(), coverA);
}

TEST_F(FinderCase, WithoutANodeADynamicSpotBehindTheWallIsFound) {
    controller->covers.clear();
    MakeFinder({5, 0, -2});
    GameObject* flank = GameObject::Create("Flank");  // west of the wall's line: its corners hide
    flank->transform()->SetPosition({-10, 1.2f, 0});
    CoverData d;
    // Each mesh vertex is considered only when its random draw exceeds 0.5, so one search may pass
    // over every good vertex. Eight tries make a miss unlikely without fixing the seed.
    for (int i = 0; i < 8 && !d.foundCover; ++i) d = finder->FindStaticCover(flank->transform(), nullptr);
    ASSERT_TRUE(d.foundCover);
    EXPECT_TRUE(d.isDynamicCover);
    EXPECT_EQ(d.coverNodeScript.get(), nullptr);
    const Vector3 t = flank->transform()->position();
    // Linecast is true when a collider on the mask lies between the two points, so a hiding spot
    // must give true and a clear line of fire false.
    EXPECT_TRUE(Physics::Linecast(d.hidingPosition, t, 1)) << "hidden from the target";
    EXPECT_FALSE(Physics::Linecast(d.firingPosition + Vector3::up * 1.2f, t, 1))
        << "the target seen from above the firing spot";
}

// Agents searching in the same frame share the line tests of the mesh vertices, but only while
// nothing on the sight layers came or moved: a box put over the target, or moved onto it, between
// two searches blocks every line of fire of the second.
TEST_F(FinderCase, ASecondSearchInTheFrameSeesWhatCameOrMovedOnTheSightLayers) {
    controller->covers.clear();
    GameObject* other = GameObject::Create("Seeker2");
    other->transform()->SetPosition({5, 0, -2});
    // Added before MakeFinder, so the frame run there starts both seekers, and both read the
    // emptied node list.
    auto* second = other->AddComponent<CoverFinderScript>();
    GameObject* parked = GameObject::Create("Parked");
    // Far below the floor the box blocks nothing. It exists before the first search so that the
    // second case tests a moved collider and not a new one.
    parked->transform()->SetPosition({0, -50, 0});
    parked->AddComponent<BoxCollider>()->size = {2, 2, 2};
    MakeFinder({5, 0, -2});
    GameObject* flank = GameObject::Create("Flank");
    flank->transform()->SetPosition({-10, 1.2f, 0});
    // Each block function covers the target and returns the box it used, so that the loop can put
    // it away afterwards.
    struct Case {
        const char* what;
        std::function<GameObject*()> block;
    } cases[] = {
        {"a box made over the target",
         [&] {
             GameObject* box = GameObject::Create("Screen");
             box->transform()->SetPosition(flank->transform()->position());
             box->AddComponent<BoxCollider>()->size = {2, 2, 2};
             return box;
         }},
        {"a box moved onto the target",
         [&] {
             parked->transform()->SetPosition(flank->transform()->position());
             return parked;
         }},
    };
    // No frame is run anywhere in this loop, so the two seekers search within the same frame and
    // kept line tests would be open to reuse. Adding Frames(1) here would let the test pass
    // without checking that they are dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoverData d;
        for (int i = 0; i < 8 && !d.foundCover; ++i) d = finder->FindStaticCover(flank->transform(), nullptr);
        ASSERT_TRUE(d.foundCover);
        // The box is 2 wide and centred on the target, so it reaches 1 unit to each side, and a
        // line from any spot outside it has to cross its surface.
        GameObject* box = c.block();
        // One empty result could be down to the draws, as half of the vertices are skipped on
        // average; the search has to fail eight times in a row.
        for (int i = 0; i < 8; ++i)
            EXPECT_FALSE(second->FindStaticCover(flank->transform(), nullptr).foundCover);
        // Clears the view for the next case, whose first search must find a spot again.
        box->transform()->SetPosition({0, -50, 0});
    }
}

// The dynamic search as it reads plainly: every mesh vertex draws in turn, then the tests in order,
// each line cast made afresh.
CoverData PlainDynamicSearch(const CoverFinderScript& f, const Vector3& targetPos) {
    const auto& mesh = NavMesh::Triangulation();
    // The agent's distances are measured from its position raised by the height offset, while the
    // vertices keep their own height.
    const Vector3 r = f.myTransform->position() + Vector3::up * f.dynamicCoverNodeHeightOffset;
    // The bound starts at the squared maximum distance and shrinks to that of the best vertex so
    // far. A later vertex must be strictly nearer to replace it, so among equals the first one
    // taken stays.
    float bound = f.dynamicCoverMaxDistFromMe * f.dynamicCoverMaxDistFromMe;
    // Vector3::zero stands for no spot found; the return at the end tests for it.
    Vector3 bestHide, bestFire;
    const uint32_t mask = f.layerMask;
    // A hiding spot needs an open line to the firing spot, so the agent can step out, and a
    // blocked line to the target.
    auto hidesFrom = [&](const Vector3& spot, const Vector3& fire) {
        return !Physics::Linecast(spot, fire, mask) && Physics::Linecast(spot, targetPos, mask);
    };
    for (const Vector3& v : mesh.vertices) {
        // The draw comes before the other tests, so each vertex uses up exactly one number whether
        // it qualifies or not. Moving it below a continue would change the generator's state after
        // the search, which the comparison test checks.
        if (Random::value() <= 0.5f) continue;
        const float dR = (v - r).sqrMagnitude(), dT = (v - targetPos).sqrMagnitude();
        if (dR <= f.minDistBetweenLastCover) continue;
        // Both ends of the band are exclusive. With squared limits of 9 and 81, a vertex at
        // distance 3 from the target fails and one at distance 4 passes with 16.
        if (!(f.minCoverDistSqrd < dT && dR < bound && dT < f.maxCoverDistSqrd)) continue;
        const Vector3 h = v + Vector3::up * f.dynamicCoverNodeHeightOffset;
        // The target has to be visible from the firing height above the vertex, or the spot would
        // be of no use for shooting.
        if (Physics::Linecast(v + Vector3::up * f.dynamicCoverNodeFireOffset, targetPos, mask)) continue;
        const Vector3 toTarget = targetPos - h;
        // Something must block the way towards the target within maxDistBehindDynamicCover. The
        // length check comes first because a spot exactly on the target has no direction to
        // normalise.
        if (!(toTarget.sqrMagnitude() > 0 &&
              Physics::Raycast(h, toTarget.normalized(), f.maxDistBehindDynamicCover, mask)))
            continue;
        if (IControllerScript::currentController()->isDynamicCoverSpotCurrentlyUsed(h)) continue;
        // The two directions of a line test can differ. When the line is free from the target but
        // blocked from the spot, the vertex serves for both hiding and firing, and no step to the
        // side is looked for.
        if (!Physics::Linecast(targetPos, h, mask) && Physics::Linecast(h, targetPos, mask)) {
            bestHide = bestFire = h;
            bound = dR;
            continue;
        }
        // Once a spot along the right axis hides, the forward axis is no longer tried, but the
        // other side still is and may replace it. If both k = -1 and k = 1 hide on the right axis,
        // k = 1 is kept. A forward spot found at k = -1 can likewise give way to a side spot at k
        // = 1.
        bool sideTaken = false;
        for (int k : {-1, 1}) {
            const Vector3 s =
                h + f.myTransform->right() * (static_cast<float>(k) * f.dynamicCoverWidthNeededToHide);
            if (hidesFrom(s, h)) {
                bestHide = s;
                bestFire = h;
                bound = dR;
                sideTaken = true;
            }
            if (sideTaken) continue;
            const Vector3 p =
                h + f.myTransform->forward() * (static_cast<float>(k) * f.dynamicCoverWidthNeededToHide);
            if (hidesFrom(p, h)) {
                bestHide = p;
                bestFire = h;
                bound = dR;
            }
        }
    }
    if (bestHide == Vector3::zero) return {};
    return CoverData(true, bestHide, bestFire, true, nullptr);
}

// The search keeps its tests and the vertices of each combat band between searches; whatever it
// keeps, it finds what the plain search finds and leaves the random generator where the plain
// search does (one draw per vertex), for targets whose band holds some vertices, all or none, for
// agents with another band at the same target, and after the target moved.
TEST_F(FinderCase, TheDynamicSearchFindsAndDrawsAsThePlainSearch) {
    controller->covers.clear();
    MakeFinder({5, 0, -2});
    GameObject* other = GameObject::Create("Seeker2");
    other->transform()->SetPosition({-6, 0, 4});
    // Side and forward steps follow the seeker's own axes, so turning this one by 70 degrees makes
    // it test other hiding spots than the first.
    other->transform()->SetEulerAngles({0, 70, 0});
    auto* second = other->AddComponent<CoverFinderScript>();
    // Set before the seeker's first frame. The tests that change the band after that frame write
    // the squared fields as well.
    second->minCoverDistFromEnemy = 3;
    second->maxCoverDistFromEnemy = 9;
    Frames(1);
    // Without vertices both searches would find nothing and draw nothing, and every comparison
    // below would hold for no reason.
    ASSERT_FALSE(NavMesh::Triangulation().vertices.empty());
    GameObject* target = GameObject::Create("Target");
    // The first target comes back at the end, after others have been searched for, so results kept
    // for another position would show up as a difference.
    struct Case {
        const char* what;
        Vector3 at;
    } cases[] = {
        {"west of the wall", {-10, 1.2f, 0}},
        {"behind the wall", {2, 1.2f, -12}},
        {"the far corner", {14, 1.2f, 14}},
        {"far off the floor: no vertex in the band", {400, 1.2f, 0}},
        {"west of the wall again", {-10, 1.2f, 0}},
    };
    int found = 0;
    for (const Case& c : cases) {
        target->transform()->SetPosition(c.at);
        for (CoverFinderScript* f : {finder, second}) {
            for (uint32_t seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(std::string(c.what) + (f == finder ? ", the first seeker" : ", the second") +
                             ", seed " + std::to_string(seed));
                // Both searches start from the same seed, so they accept the same vertices. Equal
                // states afterwards show that the same number of draws was made, even when neither
                // found a spot.
                Random::InitState(seed);
                const CoverData plain = PlainDynamicSearch(*f, c.at);
                const RandomState after = Random::State();
                Random::InitState(seed);
                const CoverData d = f->FindDynamicCover(c.at, nullptr);
                EXPECT_TRUE(Random::State() == after);
                EXPECT_EQ(d.foundCover, plain.foundCover);
                EXPECT_EQ(d.hidingPosition, plain.hidingPosition);
                EXPECT_EQ(d.firingPosition, plain.firingPosition);
                // Counted because the comparisons would also pass if both searches came back empty
                // each time.
                found += d.foundCover;
            }
        }
    }
    EXPECT_GT(found, 0) << "some searches find a spot";
}

// The combat-band search as it reads plainly: every node in the list's order, its line tests made
// before the band is looked at.
CoverNodeScript* PlainCombatBandSearch(const CoverFinderScript& f, const Vector3& targetPos,
                                       Transform* defend) {
    const Vector3 me = f.myTransform->position();
    CoverNodeScript* best = nullptr;
    float bound = f.maxDistToCover * f.maxDistToCover;
    // Once a node inside the band is found, nodes outside it can no longer win, however near they
    // are.
    bool inBand = false;
    for (const auto& ref : f.coverNodeScripts) {
        CoverNodeScript* node = ref.get();
        if (!node || node->isOccupied()) continue;
        const Vector3 pos = node->GetPosition();
        // The limits are exact: a node at just the minimum distance from the last cover is
        // refused, and so is one at just the defending distance from the post.
        if ((pos - f.lastCoverPos).sqrMagnitude() <= f.minDistBetweenLastCoverSquared) continue;
        if (defend && (pos - defend->position()).sqrMagnitude() >= f.defendingDistSquared) continue;
        const float dT = (pos - targetPos).sqrMagnitude(), dM = (pos - me).sqrMagnitude();
        if (!node->ValidCoverCheck(targetPos)) continue;
        if (f.minCoverDistSqrd < dT && dT < f.maxCoverDistSqrd) {
            // The first node in the band is taken whatever its distance from the agent, even past
            // maxDistToCover, which limits just the nodes outside the band. Say a node outside the
            // band at distance 2 is held with a bound of 4: one in the band at distance 5 replaces
            // it and lifts the bound to 25, and a later one at distance 4 wins with 16. The strict
            // comparison keeps the earlier of two equally far nodes.
            if (dM < bound || !inBand) {
                best = node;
                inBand = true;
                bound = dM;
            }
        } else if (!inBand && dM < bound) {
            best = node;
            bound = dM;
        }
    }
    return best;
}

// Nodes looked at nearest first, from a grid, their line tests kept between searches: the choice is
// the plain search's through many layouts: nodes on both sides of walls, taken, switched off, by the
// last cover taken or far from a point to defend, equally far from the agent (the first in the
// list wins), seekers and targets anywhere (off the grid too), and walls moved between searches.
TEST_F(FinderCase, TheCombatBandSearchChoosesAsThePlainSearchThroughManyLayouts) {
    uint32_t seed = 99;
    // A small generator of its own, so that building layouts does not depend on the state of
    // Random. The multiplication wraps at 32 bits, and the top 24 bits divided by 2^24 give a
    // float from 0 up to, but not including, 1.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<CoverNodeScript*> nodes;
    // The arena's own wall joins the five new ones, so it may be moved too, and the list holds
    // six.
    std::vector<GameObject*> walls = {wall};
    for (int i = 0; i < 5; ++i) {
        GameObject* w = GameObject::Create("Wall" + std::to_string(i));
        w->transform()->SetPosition({next() * 24 - 12, 0.6f, next() * 24 - 12});
        w->AddComponent<BoxCollider>()->size = {1 + next() * 5, 1.2f, 0.5f};
        walls.push_back(w);
    }
    controller->covers.clear();
    for (int i = 0; i < 80; ++i) {
        // Some in pairs on one spot: equally far from anyone.
        const Vector3 at = i % 10 == 9 ? nodes.back()->GetPosition()
                                       : Vector3(next() * 28 - 14, 0.5f, next() * 28 - 14);
        CoverNodeScript* n = MakeCover(("N" + std::to_string(i)).c_str(), at);
        nodes.push_back(n);
        // Registered in creation order, which is the order that decides between two nodes on the
        // same spot.
        controller->covers.push_back(n);
    }
    MakeFinder({0, 0, 0});
    // FindCover must answer with a node or with nothing, as the plain search knows no dynamic
    // spots.
    finder->shouldUseDynamicCover = false;
    // The seeker has already run its first frame, so each distance is written together with its
    // square: 3 with 9, and 12 with 144.
    finder->minCoverDistFromEnemy = 3;
    finder->minCoverDistSqrd = 9;
    finder->maxCoverDistFromEnemy = 12;
    finder->maxCoverDistSqrd = 144;
    finder->maxDistToCover = 9;
    ASSERT_EQ(finder->coverNodeScripts.size(), nodes.size());
    GameObject* target = GameObject::Create("Target");
    GameObject* post = GameObject::Create("Post");
    int found = 0, outOfBand = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Frames(1);  // a frame's line tests are bounded
        for (CoverNodeScript* n : nodes) {
            // About three nodes in ten are taken and one in ten is switched off. An inactive node
            // is turned down by ValidCoverCheck, a taken one before that check is reached.
            n->setOccupied(next() < 0.3f);
            n->isActive = next() > 0.1f;
        }
        const bool far = next() < 0.05f;
        me->transform()->SetPosition(far ? Vector3(300, 0, -40) : Vector3(next() * 30 - 15, 0, next() * 30 - 15));
        target->transform()->SetPosition({next() * 30 - 15, 1.2f, next() * 30 - 15});
        // The index runs from 0 to 78. Node 79 is left out, but it shares the spot of node 78, so
        // each position can still come up. The far-off point of the other branch rules out no
        // node.
        finder->lastCoverPos = next() < 0.5f ? nodes[static_cast<size_t>(next() * 79)]->GetPosition()
                                             : Vector3(100000, 100000, 100000);
        Transform* defend = nullptr;
        if (next() < 0.3f) {
            post->transform()->SetPosition({next() * 30 - 15, 0, next() * 30 - 15});
            defend = post->transform();
        }
        if (next() < 0.2f) {
            // Scaling by 5.99 keeps the index between 0 and 5, which fits the six walls.
            GameObject* w = walls[static_cast<size_t>(next() * 5.99f)];
            w->transform()->SetPosition({next() * 24 - 12, 0.6f, next() * 24 - 12});
        }
        const Vector3 t = target->transform()->position();
        // The plain search runs first and takes the finder as const, so both searches see the same
        // last cover and the same layout.
        CoverNodeScript* plain = PlainCombatBandSearch(*finder, t, defend);
        const CoverData d = finder->FindCover(target->transform(), defend);
        ASSERT_EQ(d.coverNodeScript.get(), plain);
        if (plain) {
            ++found;
            // The band is worked out again here to count the rounds decided by the fallback; a run
            // without them would leave that branch of the choice untested.
            const float dT = (plain->GetPosition() - t).sqrMagnitude();
            outOfBand += !(finder->minCoverDistSqrd < dT && dT < finder->maxCoverDistSqrd);
        }
    }
    EXPECT_GT(found, 100);
    EXPECT_GT(outOfBand, 5) << "some rounds fall back on a node outside the band";
}

// Past the bound of a frame's line tests, searches take turns: a search that must wait finds
// nothing (and draws nothing), the first to wait is let in every frame, and one that did not wait
// queues behind those that do. Twenty seekers, each of whose searches needs some 250 line tests
// (the target moves every frame, so nothing kept answers), all find their cover within a few
// frames and about equally often; a frame whose target stands still needs no line tests and
// lets every search through.
TEST_F(FinderCase, PastTheFramesBoundOfLineTestsSearchesTakeTurns) {
    controller->covers.clear();
    // Open ground north of the wall (nothing hides there from the target), and one node behind it.
    for (int i = 0; i < 250; ++i)
        controller->covers.push_back(MakeCover(("Open" + std::to_string(i)).c_str(),
                                               {-12 + 0.1f * static_cast<float>(i % 240), 0.5f,
                                                -1 + 0.01f * static_cast<float>(i)}));
    // This is the one node that hides from the targets, so a search that comes back empty had to
    // wait and did not just lack a good node.
    controller->covers.push_back(coverB);
    // Each seeker its own target: no search's line tests answer another's.
    std::vector<CoverFinderScript*> seekers;
    std::vector<Transform*> targets;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Seeker" + std::to_string(i));
        go->transform()->SetPosition({-3 + 0.3f * static_cast<float>(i), 0, 0});
        seekers.push_back(go->AddComponent<CoverFinderScript>());
        targets.push_back(GameObject::Create("Target" + std::to_string(i))->transform());
    }
    Frames(1);
    for (CoverFinderScript* f : seekers) {
        f->shouldUseDynamicCover = false;
        f->minCoverDistFromEnemy = 3;
        // The seekers have run their first frame, so the squared limit is written too.
        f->minCoverDistSqrd = 9;
    }
    CoverSearchShared& shared = CoverSearchShared::Current();
    // Starting at -1 counts the frames before a seeker's first success as waiting: one first
    // served in frame 3 gets 3 - (-1) = 4, the longest wait allowed below.
    std::vector<int> served(seekers.size(), 0), lastServed(seekers.size(), -1);
    int longestWait = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->SetPosition({0.01f * static_cast<float>(frame) + 0.001f * static_cast<float>(i), 1.2f, 4});
        int servedNow = 0;
        for (size_t i = 0; i < seekers.size(); ++i) {
            // Without this, coverB would be refused as the last cover taken in an earlier frame,
            // and that would look like waiting for a turn.
            seekers[i]->ResetLastCoverPos();
            const RandomState before = Random::State();
            const CoverData d = seekers[i]->FindStaticCover(targets[i], nullptr);
            if (d.foundCover) {
                EXPECT_EQ(d.coverNodeScript.get(), coverB);
                ++served[i];
                longestWait = std::max(longestWait, frame - lastServed[i]);
                lastServed[i] = frame;
                ++servedNow;
            } else {
                EXPECT_TRUE(Random::State() == before) << "a search that waits draws nothing";
            }
        }
        // The count may run past the bound, so the check leaves room for two whole searches of 260
        // tests each, a little more than the 251 registered nodes.
        EXPECT_LE(shared.spentThisFrame(), CoverSearchShared::kLineTestsPerFrame + 2 * 260);
        EXPECT_GE(servedNow, 1);
        EXPECT_LT(servedNow, 20) << "the bound holds the searches back";
        // Ends the frame, which gives the searches a new allowance of line tests.
        Frames(1);
    }
    EXPECT_GT(shared.waits(), 0u);
    const auto [least, most] = std::minmax_element(served.begin(), served.end());
    // Six successes in 30 frames come to one every five frames on average.
    EXPECT_GE(*least, 6) << "every seeker takes its turns";
    EXPECT_LE(*most - *least, 2) << "and about equally often";
    EXPECT_LE(longestWait, 4);
    // One target standing still: the first search's line tests answer all the others, and nobody
    // waits.
    for (int frame = 0; frame < 2; ++frame) {
        Frames(1);
        for (CoverFinderScript* f : seekers) {
            // Needed in both frames, since coverB was the last cover taken by each seeker that has
            // been served.
            f->ResetLastCoverPos();
            EXPECT_TRUE(f->FindStaticCover(playerAim, nullptr).foundCover) << "frame " << frame;
        }
    }
}

TEST_F(FinderCase, AnInactiveNodeIsNoCoverUntilItsDelayHasRun) {
    coverA->DeActivateNode();
    EXPECT_FALSE(coverA->ValidCoverCheck(playerAim->position()));
    // The delay is one second. The checks at 0.9 s and 1.1 s bracket it, leaving room for the
    // length of a frame.
    coverA->ActivateNode(1);
    Run(0.9f);
    EXPECT_FALSE(coverA->isActive);
    Run(0.2f);
    EXPECT_TRUE(coverA->ValidCoverCheck(playerAim->position()));
}

// ---- aim rotation

TEST(AgentAim, AnglesAreClampedAsSignedDegrees) {
    // Angles above 180 count as negative turns before the limit applies. 350 becomes -10 and stays
    // within 60, while 200 becomes -160 and stops at -60.
    EXPECT_FLOAT_EQ(RotateToAimGunScript::ClampEulerAngles(350, 60), -10);
    EXPECT_FLOAT_EQ(RotateToAimGunScript::ClampEulerAngles(90, 60), 60);
    EXPECT_FLOAT_EQ(RotateToAimGunScript::ClampEulerAngles(200, 60), -60);
    EXPECT_FLOAT_EQ(RotateToAimGunScript::ClampEulerAngles(30, 60), 30);
}

TEST_F(AgentParts, TheSpineTurnsTheMuzzleOntoTheTargetButNotTooClose) {
    Agent a = MakeAgent({.position = {8, 0, 4}, .yaw = 0, .withGun = false, .sees = false});
    Frames(1);
    // With navigation off the agent neither walks nor turns, so any change in the muzzle's
    // direction comes from the aiming.
    a.nav->SetEnabled(false);
    EXPECT_EQ(a.aim->maximumRotationAngles, Vector3(60, 60, 60)) << "a designer's 90 is used as 60";
    GameObject* t = GameObject::Create("Target");
    // Two units aside and six ahead is a turn of about 18 degrees, well within the 60 that the
    // spine may turn.
    t->transform()->SetPosition(a.muzzle->position() + Vector3(-2, 0, 6));
    a.brain->SetMyTarget(t->transform(), t->transform());
    a.aim->Activate();
    Run(2);
    const Vector3 toTarget = (t->transform()->position() - a.muzzle->position()).normalized();
    // A dot product of 0.99 allows about 8 degrees between the muzzle and the target. The
    // direction is taken after the turn because the muzzle moves along with the spine.
    EXPECT_GT(Vector3::Dot(a.muzzle->forward(), toTarget), 0.99f);

    // A target within minDistToAim: the spine eases back to its pose.
    t->transform()->SetPosition(a.spine->position() + Vector3(0, 0, 2.9f));
    Run(2);
    EXPECT_LT(Quaternion::Angle(a.spine->rotation(), a.body->rotation()), 2.f);
}

TEST_F(AgentParts, AWatchSweepCrossesInTheRightTimeAndAZeroAngleStaysStill) {
    struct Case {
        float angle;
        bool sweeps;
    };
    for (Case c : {Case{30, true}, Case{0, false}}) {
        // The lambda copies c and sets the brain up through MakeAgent, before the first frame is
        // run.
        auto watch = [c](BaseScript& b) {
            b.myIdleBehaviour_ = IdleBehaviour::Watch;
            b.RotateAroundWhileWatching = true;
            b.AngelRotation = c.angle;
            b.RotationSpeed = 30;
        };
        Agent a = MakeAgent({.position = {8, 0, 4}, .sees = false, .configure = watch});
        Frames(1);
        // Starts the sweep next to one end. It covers 30 degrees to each side at 30 degrees a
        // second, so the full 60 take 2 s, and the stretch from 0.01 to 0.99 takes 0.98 of that,
        // about 1.96 s.
        a.aim->ratio = 0.01f;
        a.aim->rotateWhileWatchingdirection = 1;
        int frames = 0;
        // The direction changes when the sweep reaches its end. The cap of 120 frames ends the
        // loop when there is no sweep.
        while (a.aim->rotateWhileWatchingdirection == 1 && frames < 120) {
            Frames(1);
            ++frames;
            // A division by the angle of 0 would show up here as infinity or NaN, in the frame
            // where it happens.
            ASSERT_TRUE(std::isfinite(a.aim->ratio));
            ASSERT_TRUE(std::isfinite(a.spine->rotation().w));
        }
        if (c.sweeps) {
            EXPECT_NEAR(frames * kFrame, 1.98f, 0.1f) << "2 s from one end to the other";
            EXPECT_FLOAT_EQ(a.aim->ratio, 0.99f);
        } else {
            EXPECT_EQ(frames, 120) << "no sweep without an angle";
            EXPECT_FLOAT_EQ(a.aim->ratio, 0.01f);
        }
        // The agent has to be gone before the next case puts another one on the same spot, and the
        // frame lets the destruction take effect.
        Destroy(a.go);
        Frames(1);
    }
}

// ---- animation drivers

TEST_F(AgentParts, ASoldierFacesATargetAtItsSideAndWalksForwardOrBackwardOtherwise) {
    struct Case {
        float bearing;  // degrees between the agent's forward and the target
        float bodyYaw;  // where the body ends up facing
    };
    // At 30 degrees the body keeps the agent's facing and at 90 it turns to the target. At 150 it
    // turns right round to 180, opposite to the agent's facing, and not to the target's own
    // bearing.
    for (Case c : {Case{30, 0}, Case{90, 90}, Case{150, 180}}) {
        SCOPED_TRACE(c.bearing);
        auto still = [](BaseScript& b) { b.myIdleBehaviour_ = IdleBehaviour::Custom; };
        Agent a =
            MakeAgent({.position = {8, 0, 4}, .yaw = 0, .withGun = false, .sees = false, .configure = still});
        Frames(1);
        a.nav->SetEnabled(false);  // hold the agent's own facing still
        // The target's position below is worked out from the world's z axis, which matches the
        // bearing only if the agent faces yaw 0.
        ASSERT_LT(std::abs(Mathf::DeltaAngle(a.go->transform()->eulerAngles().y, 0)), 0.01f);
        GameObject* t = GameObject::Create("Target");
        // Bearings run clockwise from +z, hence sine for x and cosine for z: 90 degrees puts the
        // target 6 units along +x.
        const float rad = c.bearing * Mathf::Deg2Rad;
        t->transform()->SetPosition(a.position() + Vector3(std::sin(rad), 0, std::cos(rad)) * 6 +
                                    Vector3(0, 1, 0));
        a.brain->SetMyTarget(t->transform(), t->transform());
        a.brain->engaging = true;
        Run(3);
        const float yaw = a.body->eulerAngles().y;
        // DeltaAngle compares across the wrap, so a yaw of 359 counts as 1 degree away from 0.
        EXPECT_LT(std::abs(Mathf::DeltaAngle(yaw, c.bodyYaw)), 3.f) << yaw;
        Destroy(a.go);
        // The body is destroyed by itself because it is not removed along with the agent's object.
        Destroy(a.body->gameObject());
        Frames(1);
    }
}

TEST_F(AgentParts, ZeroTopSpeedGivesNoLocomotionRatherThanADivisionByZero) {
    auto still = [](BaseScript& b) {
        b.maxSpeed_ = 0;
        b.idleSpeed_ = 0;
    };
    Agent a = MakeAgent({.position = {8, 0, 4}, .withGun = false, .sees = false, .configure = still});
    Frames(1);
    EXPECT_EQ(a.driver->maxMovementSpeed, 0);
    a.brain->SetEnabled(false);  // the driver alone: the brain would hold the agent at its speed of 0
    a.nav->speed = 3;
    a.nav->SetDestination({8, 0, -4});
    Run(1);
    // Shows that the agent is really moving. The two zeros below would mean nothing for one that
    // stands still.
    EXPECT_GT(a.animator->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(a.animator->GetFloat("Forwards"), 0);
    EXPECT_EQ(a.animator->GetFloat("Horizontal"), 0);
}

TEST_F(AgentParts, InCoverItCrouchesAndStandsToFireFromCover) {
    Agent a = MakeAgent({.sees = false});
    Frames(1);
    a.nav->SetEnabled(false);
    a.gun->SetEnabled(false);  // its firing flag is set by hand below
    a.brain->inCover_ = true;
    // Using the agent's own position as the node's makes it count as having arrived at its cover.
    a.brain->currentCoverNodePos = a.position();
    Frames(2);
    EXPECT_TRUE(a.animator->GetBool("Crouching"));
    EXPECT_TRUE(a.driver->IsCrouching());
    // The two runs bracket the waiting time: about 1 s after the flag is set the soldier is still
    // down, and by about 2.1 s it has stood up. Crouching again is checked in the same way.
    a.gun->firing = true;
    Run(1);
    EXPECT_TRUE(a.animator->GetBool("Crouching")) << "cannot stand before CrouchTime";
    Run(1.1f);
    EXPECT_FALSE(a.animator->GetBool("Crouching")) << "stands up to fire";
    a.gun->firing = false;
    Run(1);
    EXPECT_FALSE(a.animator->GetBool("Crouching")) << "crouches again only after StandTime";
    Run(1.1f);
    EXPECT_TRUE(a.animator->GetBool("Crouching"));
}

TEST_F(AgentParts, DieSetsOneOfThreePosesAndADogTriggersItsOwn) {
    Agent a = MakeAgent({.sees = false});
    Frames(1);
    std::set<int> seen;
    // With three equally likely poses, the chance that 60 draws miss one of them is below one in a
    // billion.
    for (int i = 0; i < 60; ++i) {
        a.driver->PlayDie();
        seen.insert(a.animator->GetInteger("die_random"));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    Agent d = MakeAgent({.kind = Kind::Dog, .position = {-6, 0, 0}, .sees = false});
    Frames(1);
    d.dog->PlayDieAnimation();
    // The trigger takes effect through the animator's own update, so it needs some time before the
    // state's name can be read.
    Run(0.3f);
    EXPECT_EQ(d.animator->GetCurrentAnimatorStateInfo(0).name, "Die");
}

TEST_F(AgentParts, ZombieIdleVarietyPicksAVariantOnEnteringItsStates) {
    Agent z = MakeAgent({.kind = Kind::Zombie, .sees = false});
    auto* variety = z.body->gameObject()->AddComponent<ZombieAIStateMachine>();
    variety->states = {"Walk"};
    Frames(1);
    std::set<int> seen;
    for (int i = 0; i < 30; ++i) {
        // The value -1 is no variant, so an entry that picks nothing would put -1 into the set and
        // fail the comparison.
        z.animator->SetInteger("ZombieIdx", -1);
        z.animator->Play("Walk", 0, 0);
        Frames(1);
        seen.insert(z.animator->GetInteger("ZombieIdx"));
        // Leaving for another state makes the next Play a fresh entry into Walk, which is what
        // triggers the pick.
        z.animator->Play("Idle", 0, 0);
        Frames(1);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

// ---- boss sounds

TEST_F(AgentParts, BossStepsGoThroughEveryWalkClipAndAreSilentWithoutOne) {
    for (int clips : {3, 0}) {
        GameObject* go = GameObject::Create("Boss");
        // Kept inactive until the clips and the interval are set, so the components do not start
        // with half of their settings.
        go->SetActive(false);
        auto* source = go->AddComponent<AudioSource>();
        auto* nav = go->AddComponent<NavMeshAgent>();
        auto* sounds = go->AddComponent<BossSoundManager>();
        sounds->StepInterval = 0.5f;
        for (int i = 0; i < clips; ++i)
            sounds->Walk.emplace_back(AudioClip::Create("Step" + std::to_string(i), 441, 1, 44100));
        go->transform()->SetPosition({-10, 0, -10});
        go->SetActive(true);
        nav->speed = 3;
        // The way is at least 28 units long, over nine seconds at speed 3, so the boss is not
        // stopped by arriving early.
        nav->SetDestination({10, 0, 10});
        LogCapture log;
        std::vector<std::string> played;
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            // A clip is noted when it differs from the last one noted, so a step that lasts
            // several frames counts once.
            if (source->clip() && (played.empty() || played.back() != source->clip()->name()))
                played.push_back(source->clip()->name());
        }
        if (clips) {
            ASSERT_GE(played.size(), 4u);
            // The turn begins with the second clip and wraps round to the first: Step1, Step2,
            // Step0.
            EXPECT_EQ(played[0], "Step1");
            EXPECT_EQ(played[1], "Step2");
            EXPECT_EQ(played[2], "Step0") << "all three in turn";
        } else {
            EXPECT_TRUE(played.empty());
            int warnings = 0;
            for (const auto& line : log.Lines())
                warnings += line.text.find("no walk clips") != std::string::npos;
            // The boss keeps walking through many step intervals, so a count of 1 shows that the
            // warning is not repeated for each step.
            EXPECT_EQ(warnings, 1);
        }
        Destroy(go);
        Frames(1);
    }
}

// ---- scene components

TEST_F(AgentParts, KeepDistancePushesAwayAlongEachAxisThatIsTooClose) {
    struct Case {
        float otherX;
        float moved;
    };
    // The keeper starts at 0 and must end 2 away on x: 0.5 - 2 = -1.5 and -0.5 + 2 = 1.5. At 3 the
    // other object is already far enough away, so nothing moves.
    for (Case c : {Case{0.5f, -1.5f}, Case{-0.5f, 1.5f}, Case{3, 0}}) {
        GameObject* me = GameObject::Create("Keeper");
        GameObject* other = GameObject::Create("Other");
        other->transform()->SetPosition({c.otherX, 0, 0});
        auto* keep = me->AddComponent<KeepDistanceWithOtherObj>();
        keep->DisantaceX = 2;
        keep->OtherObject = other->transform();
        Frames(1);
        EXPECT_NEAR(me->transform()->position().x, c.moved, 1e-4f) << c.otherX;
        Destroy(me);
        Destroy(other);
        Frames(1);
    }
}

TEST_F(AgentParts, AScriptedNoiseSoundsOnceAfterItsDelay) {
    GameObject* a = GameObject::Create("Noise");
    auto* noise = a->AddComponent<CreateSoundScript>();
    noise->teamsThatShouldHear = {1};
    GameObject* b = GameObject::Create("Quiet");
    // Shares the scene with the first noise, so the count of one below also shows that this
    // component stays silent.
    b->AddComponent<CreateSoundScript>()->makeSoundOnAwake = false;
    Run(0.9f);
    EXPECT_EQ(controller->sounds.size(), 0u);
    Run(0.2f);
    ASSERT_EQ(controller->sounds.size(), 1u);
    EXPECT_FLOAT_EQ(controller->sounds[0].radius, 40);
    // Three more seconds without a second sound show that the noise does not repeat.
    Run(3);
    EXPECT_EQ(controller->sounds.size(), 1u);
}

TEST_F(AgentParts, PriorityGrowsWithTheAgentsNearby) {
    GameObject* t = GameObject::Create("Priority");
    auto* record = t->AddComponent<FakeTargetScript>();
    record->teamID = 0;
    auto* adjust = t->AddComponent<AdjustPriorityScript>();
    adjust->teamNumbersToLookFor = {1};
    std::vector<GameObject*> agents;
    for (int n = 0; n < 3; ++n) {
        // The first round adds no agent, so the priority is also checked with nobody nearby, where
        // -1 is expected.
        if (n) {
            GameObject* g = GameObject::Create("Near");
            g->transform()->SetPosition({static_cast<float>(n), 0, 0});
            controller->AddTarget(1, g->transform(), nullptr);
        }
        adjust->UpdatePriority();
        EXPECT_EQ(record->targetPriority(), n == 0 ? -1 : n == 1 ? 1 : 3) << n;
    }
    // Three updates lead to two refreshes of the enemy lists, matching the two rounds in which an
    // agent was added.
    EXPECT_EQ(controller->log.Count("UpdateAllEnemiesEnemyLists"), 2);
}

TEST_F(AgentParts, BehaviourSwitchesReachThePlayersSideOrEnemiesWhenAsked) {
    playerRecord->alliedTeams = {2};
    struct Case {
        int team;
        bool affectEnemies;
        bool changed;
    };
    // The player's own team 0 and the allied team 2 switch without being asked for, while the
    // hostile team 1 switches only when AffectToEnemies is set.
    for (Case c : {Case{1, false, false}, Case{1, true, true}, Case{0, false, true}, Case{2, false, true}}) {
        Agent a = MakeAgent({.position = {8, 0, 4}, .sees = false});
        a.record->teamID = c.team;
        auto* change = a.go->AddComponent<ChangeBehaviour>();
        change->CombatBehaviour = AIType::Hold;
        change->AffectToEnemies = c.affectEnemies;
        Frames(1);
        // Set to something beforehand, so that its removal can be seen, and so that it can be seen
        // to survive when the switch does not apply.
        a.brain->keyTransform = a.go->transform();
        change->ChangeToNewBehaviour();
        EXPECT_EQ(a.brain->isChangedBehaviour, c.changed) << c.team << " " << c.affectEnemies;
        EXPECT_EQ(a.brain->keyTransform.get() == nullptr, c.changed) << "the key transform removed";
        Destroy(a.go);
        Frames(1);
    }
}

TEST_F(AgentParts, AVoiceLineIsPickedByWeight) {
    GameObject* go = GameObject::Create("Voice");
    go->AddComponent<AudioSource>();
    auto* voice = go->AddComponent<SoundScript>();
    AudioClip* rare = AudioClip::Create("Rare", 441, 1, 44100);
    AudioClip* common = AudioClip::Create("Common", 441, 1, 44100);
    std::vector<SoundClip> clips{{rare, 1}, {common, 3}};
    int r = 0, c = 0;
    for (int i = 0; i < 400; ++i) {
        // Odds of 1.1 lie above 1, so each call has to play something, and the sum of 400 below
        // checks that none stayed silent.
        AudioClip* played = voice->PlayAClip(clips, 1.1f);
        // Stops the source so that each pick starts with nothing playing.
        go->GetComponent<AudioSource>()->Stop();
        r += played == rare;
        c += played == common;
    }
    EXPECT_EQ(r + c, 400);
    // Weights of 1 and 3 give the common clip 3 / 4 of the plays, about 300 of 400. The tolerance
    // of 0.08 allows 32 plays either way, between three and four standard deviations.
    EXPECT_NEAR(static_cast<float>(c) / 400, 0.75f, 0.08f);
    EXPECT_EQ(voice->PlayAClip(clips, 0), nullptr) << "odds 0: silent";
}

}  // namespace
}  // namespace game::agenttest
