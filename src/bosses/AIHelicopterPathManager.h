#pragma once
// The scene's dealer of helicopter flight paths: up to three designer lists of path clip names,
// dealt in shuffled cycles without repetition (each name once per cycle, all helicopters sharing
// the cycles).
#include <string>
#include <vector>

#include "engine/Component.h"

namespace game {

class AIHelicopterPathManager : public engine::Behaviour {
public:
    int currentPathIndex = 0;  // the list last made current by the first frame or UseNextPathList
    std::vector<std::string> PathList1;
    std::vector<std::string> PathList2;
    std::vector<std::string> PathList3;
    std::vector<std::string> CurrentPathList;
    std::vector<std::string> RunningList;

    // The scene's manager: the last one whose first frame ran; null before.
    static AIHelicopterPathManager* Instance();

    void Start() override;

    // The next path name; empty (logged once) while the current list is empty.
    std::string GetPath();
    void UsePathList1();
    void UsePathList2();
    void UsePathList3();
    // List 1 -> 2 -> 3, each starting a new cycle; nothing at list 3.
    void UseNextPathList();
    // A new cycle: a fresh copy of the current list.
    void RefreshRunningList();
};

}  // namespace game
