/*
 * Deals flight path names from a working copy of the current list: Start and the UsePathList
 * methods choose that list and refill the copy, and GetPath takes one random name out per call,
 * refilling the copy when it has run out.
 */
#include "bosses/AIHelicopterPathManager.h"

#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/RandomHelper.h"
#include "missionapi/Directory.h"

namespace game {

TAVIK_REGISTER(AIHelicopterPathManager, engine::Behaviour) {
    using M = AIHelicopterPathManager;
    c.Field("PathList1", &M::PathList1);
    c.Field("PathList2", &M::PathList2);
    c.Field("PathList3", &M::PathList3);
    c.Method("UsePathList1", &M::UsePathList1);
    c.Method("UsePathList2", &M::UsePathList2);
    c.Method("UsePathList3", &M::UsePathList3);
    c.Method("UseNextPathList", &M::UseNextPathList);
    c.Method("RefreshRunningList", &M::RefreshRunningList);
}

AIHelicopterPathManager* AIHelicopterPathManager::Instance() {
    return engine::World::Current().Singleton<AIHelicopterPathManager>().get();
}

void AIHelicopterPathManager::Start() {
    engine::World::Current().Singleton<AIHelicopterPathManager>() = this;
    CurrentPathList = PathList1;
    currentPathIndex = 1;
    RefreshRunningList();
}

std::string AIHelicopterPathManager::GetPath() {
    if (RunningList.empty()) RefreshRunningList();
    if (RunningList.empty()) {
        LogMissingOnce("AIHelicopterPathManager.GetPath", "the current path list is empty: no path is dealt");
        return {};
    }
    const int i = RandomHelper::Next(0, static_cast<int>(RunningList.size()));
    std::string name = RunningList[static_cast<size_t>(i)];
    // Erasing is what prevents repeats within a cycle: from A, B, C a draw of 1 deals B and leaves
    // A, C. The name is copied first because the erase would invalidate a reference to it.
    RunningList.erase(RunningList.begin() + i);
    return name;
}

void AIHelicopterPathManager::UsePathList1() {
    CurrentPathList = PathList1;
    RefreshRunningList();
}

void AIHelicopterPathManager::UsePathList2() {
    CurrentPathList = PathList2;
    RefreshRunningList();
}

void AIHelicopterPathManager::UsePathList3() {
    CurrentPathList = PathList3;
    RefreshRunningList();
}

void AIHelicopterPathManager::UseNextPathList() {
    // UsePathList1 to 3 do not touch this index, so the step counts from the last one taken here:
    // after a direct UsePathList3 at index 1, this call goes to list 2.
    if (currentPathIndex == 1) {
        currentPathIndex = 2;
        UsePathList2();
    } else if (currentPathIndex == 2) {
        currentPathIndex = 3;
        UsePathList3();
    }
}

void AIHelicopterPathManager::RefreshRunningList() { RunningList = CurrentPathList; }

}  // namespace game
