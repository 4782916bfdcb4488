# The modes' road legs: their checks of the server's store and their road tests (included by
# app/CMakeLists.txt where the game server is built).

# The base attack: the store after the battle (the gold moved, the revenge entry, the replay's units).
add_executable(base_attack_check "${CMAKE_CURRENT_SOURCE_DIR}/legs/check/base_attack_check.cpp")
target_link_libraries(base_attack_check PRIVATE tavik_gameserver tavik_cli tavik_warnings)
target_compile_definitions(base_attack_check PRIVATE TAVIK_DEFAULT_ASSETS="${TAVIK_ASSET_DIR}")
add_dependencies(base_attack_check gameserver_defender)
# Entered as a player enters: the hub's base button, the editor (the attacker's empty base given a
# soldier), its attack button. Won, and lost on purpose (a death, the defeat popup's way back).
tavik_check(road.base_attack STATUS 0
            MATCH "defender [0-9]+ saved map.*tap the hub's base button.*tap the base editor's attack button.*tap the match popup's attack button.*mission 'BSN_Layout1' up.*the mission is won.*end-mission request sent: won.*gold paid is within what the match popup showed.*the store holds what the battle earned"
            TIMEOUT 300
            COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/legs/base-attack-road ${CMAKE_BINARY_DIR} ${TAVIK_ASSET_DIR} --seed 3)
tavik_check(road.base_attack_lost STATUS 0
            MATCH "tap the base editor's attack button.*mission 'BSN_Layout1' up.*the player died.*tap the defeat popup's back button.*end-mission request sent: lost.*the lost battle reported.*the revenge entry records a failed attack.*the store holds the lost battle"
            TIMEOUT 300
            COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/legs/base-attack-road ${CMAKE_BINARY_DIR} ${TAVIK_ASSET_DIR} --seed 3 --lose)
if(TARGET tavik_devtools)
  # The base-mode choice of the main screen's developer key A, in builds with the tools.
  tavik_check(road.base_attack_mode_choice STATUS 0
              MATCH "press the main screen's key A.*tap the base-mode choice's attack button.*tap the match popup's attack button.*the mission is won.*the store holds what the battle earned"
              TIMEOUT 300
              COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/legs/base-attack-road ${CMAKE_BINARY_DIR} ${TAVIK_ASSET_DIR} --seed 3 --base-mode-choice)
endif()

# Recorded runs played back: the revenge list's replay and attack back on the defender's device,
# and the ghost of a player-versus-player match, each checked against the store.
add_executable(replay_check "${CMAKE_CURRENT_SOURCE_DIR}/legs/check/replay_check.cpp")
target_link_libraries(replay_check PRIVATE tavik_gameserver tavik_cli tavik_warnings)
target_compile_definitions(replay_check PRIVATE TAVIK_DEFAULT_ASSETS="${TAVIK_ASSET_DIR}")
add_dependencies(replay_check gameserver_defender)
tavik_check(road.revenge STATUS 0
            MATCH "the store holds what the battle earned.*tap the base editor's revenge button.*tap the revenge row's replay button.*replay 1 over.*watching again gave the same trace.*replay_check: the road played the stored run.*tap the base editor's revenge button.*tap the match popup's revenge button.*the mission is won.*the won revenge took the defender off the attacker's revenge list.*the store holds what the battle earned.*revenge-road: the revenge road held"
            TIMEOUT 600
            COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/legs/revenge-road ${CMAKE_BINARY_DIR} ${TAVIK_ASSET_DIR})
# The player's story run dies once (--lose-first in the script), on a seed whose run is among the
# mission's slowest, so that the race against its ghost is won; the ghost's own death is a draw of
# the match (either line holds).
tavik_check(road.pvp_ghost STATUS 0
            MATCH "mission 'C1L6' up \\(PVP.*the ghost of .* will (die at|not die).*tap the match result's button.*the store holds what the road sent.*replay_check: the road played the stored run"
            TIMEOUT 300
            COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/legs/pvp-ghost-road ${CMAKE_BINARY_DIR} ${TAVIK_ASSET_DIR} --seed 16)
# The base editor: the store after the base was laid out (its slots, purchases and gold).
add_executable(base_edit_check "${CMAKE_CURRENT_SOURCE_DIR}/legs/check/base_edit_check.cpp")
target_link_libraries(base_edit_check PRIVATE tavik_gameserver tavik_cli tavik_warnings)
tavik_check(road.base_edit STATUS 0
            MATCH "tap the daily reward's close button.*tap BtnBsn.*held back: unit type 1 is at its limit.*buy layout 2.*the base is saved: 24800 gold spent.*the store holds the base as it was laid out"
            TIMEOUT 300
            COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/legs/base-edit-road ${CMAKE_BINARY_DIR} ${TAVIK_ASSET_DIR} --seed 1)
# A second account attacks the edited base from its menu and meets its units, each at its spawn
# gate, of its type and level (the attack's replay).
add_dependencies(base_edit_check base_attack_check)
tavik_check(road.base_edit_attacked STATUS 0
            MATCH "the store holds the base as it was laid out.*tap the base editor's attack button.*mission 'BSN_Layout1' up.*the mission is won.*the base shown is the defender's map.*the replay holds one unit record per spawn \\(7 records, 7 units on the map\\).*the store holds what the battle earned"
            TIMEOUT 600
            COMMAND env BASE_EDIT_ATTACK=1 bash ${CMAKE_CURRENT_SOURCE_DIR}/legs/base-edit-road ${CMAKE_BINARY_DIR} ${TAVIK_ASSET_DIR} --seed 1)
