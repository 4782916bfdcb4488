// The library and its doubles compile together (each header also compiles on its own: see the
// folder's CMakeLists.txt), and every interface has a double or an implementer-shaped check here.
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace game {
namespace {

// The doubles implement their whole interface (no pure member left).
static_assert(!std::is_abstract_v<testing::FakeGameManager>);
static_assert(!std::is_abstract_v<testing::FakeTavikFPSController>);
static_assert(!std::is_abstract_v<testing::FakeGUIManager>);
static_assert(!std::is_abstract_v<testing::FakeMissionPopups>);
static_assert(!std::is_abstract_v<testing::FakeSideModePopups>);
static_assert(!std::is_abstract_v<testing::FakeFirstBaseGun>);
static_assert(!std::is_abstract_v<testing::FakeBulletManager>);
static_assert(!std::is_abstract_v<testing::FakeBaseScript>);
static_assert(!std::is_abstract_v<testing::FakeTargetScript>);
static_assert(!std::is_abstract_v<testing::FakeHealthScript>);
static_assert(!std::is_abstract_v<testing::FakeHitBox>);
static_assert(!std::is_abstract_v<testing::FakeGunScript>);
static_assert(!std::is_abstract_v<testing::FakeControllerScript>);

TEST(MissionApiHeaders, Compile) { SUCCEED(); }

}  // namespace
}  // namespace game
