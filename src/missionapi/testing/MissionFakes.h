#pragma once
// For tests only: every recording double of the mission's interfaces.
#include "missionapi/testing/CallRecorder.h"
#include "missionapi/testing/FakeAgents.h"
#include "missionapi/testing/FakeGUIManager.h"
#include "missionapi/testing/FakeGameManager.h"
#include "missionapi/testing/FakeMissionPopups.h"
#include "missionapi/testing/FakeTavikFPSController.h"
#include "missionapi/testing/FakeWeapons.h"
