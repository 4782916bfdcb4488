// The agent templates load, wire the agent's own components together and come alive in the arena.
// (The damage model's components in them are added by their class names; where that library is not
// linked they are left out with a log line and the agent runs without them.)
#include <gtest/gtest.h>

#include "agent_support.h"
#include "ai/agent/BossSoundManager.h"
#include "ai/agent/Cover.h"
#include "engine/Resources.h"
#include "ui/UILabel.h"

namespace game::agenttest {
namespace {

using AgentTemplates = AgentArena;

// Loads the soldier, zombie, dog and boss templates, places a copy of each in the arena and
// checks, after two frames, that its brain runs and its parts are linked. The table drives a
// single loop: a row gives the resource path and the expected agent type, and its two flags choose
// between the humanoid and dog checks and add the boss's skill checks. The copies stay in the
// scene together until the fixture tears the world down.
struct TemplateRow {
    const char* path;
    AgentType kind;
    bool humanoid;
    bool skills;
};

TEST_F(AgentTemplates, EachAgentTemplateWiresItsPartsAndWakesUp) {
    const TemplateRow rows[] = {
        {"Prefabs/AI/Soldier", AgentType::SOLIDER, true, false},
        {"Prefabs/AI/Zombie", AgentType::ZOMBIE, true, false},
        {"Prefabs/AI/Dog", AgentType::DOG, false, false},
        {"Prefabs/AI/ZombieBoss", AgentType::SOLIDER, true, true},
    };
    // Spacing for copies that stay alive side by side: x takes -10, -4, 2 and 8 at z = -12, which
    // is on the 30 m floor and on the far side of the wall from the player.
    float x = -10;
    for (const TemplateRow& r : rows) {
        SCOPED_TRACE(r.path);
        GameObject* templ = Resources::Load<GameObject>(r.path);
        ASSERT_NE(templ, nullptr);
        GameObject* go = Instantiate(templ, Vector3(x, 0, -12), Quaternion::identity);
        x += 6;
        ASSERT_NE(go, nullptr);
        auto* brain = go->GetComponent<BaseScript>();
        ASSERT_NE(brain, nullptr);
        Frames(2);
        EXPECT_EQ(brain->MyAgentType(), r.kind);
        EXPECT_EQ(brain->isEnableSkills(), r.skills);
        EXPECT_TRUE(brain->isCurrentlyActive());
        EXPECT_NE(brain->GetAgent(), nullptr);
        EXPECT_NE(brain->currentBehaviour.get(), nullptr) << "an idle behaviour runs";
        EXPECT_TRUE(brain->NameLbl) << "the name panel";
        // The expectation above lets the test go on after a failure, so the label is tested again
        // before it is read.
        if (brain->NameLbl) {
            EXPECT_EQ(brain->NameLbl->text(), brain->AgentName());
        }
        if (r.humanoid) {
            AnimationScript* driver = brain->animationScript_.get();
            ASSERT_NE(driver, nullptr);
            EXPECT_TRUE(driver->enabled());
            ASSERT_NE(driver->animator(), nullptr);
            EXPECT_TRUE(driver->animator()->hasController());
            EXPECT_EQ(driver->myAIBodyTransform->parent(), nullptr) << "the visible body is detached";
            ASSERT_NE(brain->headLookScript.get(), nullptr);
            EXPECT_TRUE(brain->headLookScript->spineBone);
            EXPECT_TRUE(brain->headLookScript->bulletSpawnTransform());
        } else {
            DogZombieAnimation* dog = brain->dogAnimationScript.get();
            ASSERT_NE(dog, nullptr);
            EXPECT_TRUE(dog->enabled());
            EXPECT_TRUE(dog->animator->hasController());
            EXPECT_FLOAT_EQ(brain->meleeRange, 4);
        }
        if (r.skills) {
            EXPECT_NE(brain->mBossSoundManager.get(), nullptr);
            EXPECT_TRUE(brain->TheLuoiRoot);
            EXPECT_TRUE(brain->ZombinePrefab);
            EXPECT_TRUE(brain->RockPrefab);
        }
        // The boss template also reports SOLIDER, so the type alone cannot pick out the cover
        // user; the skills flag excludes the boss.
        if (r.kind == AgentType::SOLIDER && !r.skills) {
            EXPECT_NE(brain->coverFinderScript.get(), nullptr);
            EXPECT_NE(dynamic_cast<Cover*>(brain->combatBehaviour.get()), nullptr);
        }
    }
}

}  // namespace
}  // namespace game::agenttest
