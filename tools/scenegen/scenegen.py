#!/usr/bin/env python3
"""Writes the mission scenes: one scene per scene name of the built-in tables (the chapters' story
missions, the farm, weekly-event and challenge rows, the boss fight and the endless mission of the
"Other" table, the base layouts of the base-attack table with their replay copies), and the build
list that names them.

    tools/scenegen/scenegen.py [--assets DIR]            writes DIR/Scenes/*.json
    tools/scenegen/scenegen.py [--assets DIR] --check    exit 1 when a written file differs

Every scene holds the same frame: the mission manager, the enemy registry, the enemies' body
variants, the navigation settings, the player from its template, the HUD root with its touch
controls, and a level of floors, walls and cover built at load into the navigation mesh. What
differs is the level's layout and the win of its mode: a win box at the end of a story compound, a
kill count in an arena, waves counted down by the level's counter, helicopters shot down, a boss
whose fall wins, and endless survival that only the player's death ends. Objects that clips move
(helicopters, the transformer) stand at the origin of a placed anchor. The output depends only on
the tables and this file: a scene's layout comes from a generator seeded with its name, so writing
twice gives the same bytes.
"""
import json
import random
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "cli"))
import cli_args  # noqa: E402

# ---- engine names -------------------------------------------------------------------------------

LEVEL_PARTS = 8  # the layer of walls and floors ("Level Parts")
LEVEL_MASK = 1 << LEVEL_PARTS
# A ravine that a zip line crosses: deeper than the line's sag (10 below its ends at mid-ride), and
# a railing along its edges a player walks along but not over (one that falls dies at its bottom).
RAVINE_DEPTH = 14.0
RAILING_HEIGHT = 1.0

STORY, FARM, WEEKLY_EVENT, PVP, BOSS, CHALLENGE, ENDLESS = 0, 1, 2, 3, 4, 5, 6
GRENADE_ONLY, MELEE_ONLY, PLASTIC_ARMY, SWARMED = 0, 1, 2, 3
FARM_NONE, FARM_KILL_AI, FARM_KILL_HELICOPTER, FARM_REACH_WINBOX, FARM_SURVIVAL_WAVE_AI = 0, 1, 2, 3, 4

# WeaponMode and WeaponName values.
HAND, PISTOL, SMG, SHOTGUN, RPG7, ASSAULT_RIFLE = 0, 2, 4, 5, 8, 10
GUN = {
    "PISTOL_GLOCK17": (PISTOL, 1),
    "SMG_BIZON": (SMG, 4),
    "AR_AK47": (ASSAULT_RIFLE, 7),
    "AR_M4A1": (ASSAULT_RIFLE, 9),
    "SHOTGUN_MOSSBERG500": (SHOTGUN, 12),
    "AT_RPG7": (RPG7, 13),
}

SOLDIER, ZOMBIE, DOG, ZOMBIE_BOSS = "Prefabs/AI/Soldier", "Prefabs/AI/Zombie", "Prefabs/AI/Dog", "Prefabs/AI/ZombieBoss"
BOOMERANG = "Prefabs/Boomerang"
# Farm missions' soldiers and zombies: the same enemies, made stronger by the player's farm cycles.
FARM_SOLDIER, FARM_ZOMBIE = "Prefabs/AI/FarmSoldier", "Prefabs/AI/FarmZombie"
TRANSFORMER_BOSS = "Prefabs/Boss/TransformerBoss"  # the boss mode's boss: its score is the damage dealt
HELICOPTER, HELICOPTER_BOSS = "Prefabs/Boss/Helicopter", "Prefabs/Boss/HelicopterBoss"
SPIDER_BOSS, DRONE_BOSS = "Prefabs/Boss/SpiderBoss", "Prefabs/Boss/DroneBoss"
HP_BAR = "GUIManager/HUD/HPBar"  # the HUD's boss health bar

# Enemy kinds of each chapter's missions, and its boss mission's boss: the tables name none, so the
# chapters take the bosses in turn, each at its template's health, pace and skills.
CHAPTER_ENEMIES = [
    [SOLDIER],
    [SOLDIER, DOG],
    [ZOMBIE, DOG],
    [SOLDIER, ZOMBIE],
]
CHAPTER_BOSS = [ZOMBIE_BOSS, HELICOPTER_BOSS, SPIDER_BOSS, DRONE_BOSS]
CHAPTER_WEATHER = [0, 0, 1, 1]  # SAND, SAND, SNOW, SNOW

# The body variants of the enemies' model groups (AIVisualManager): soldiers, then zombies (the
# civilians 02 to 04 are women, whose voices the zombies then take).
BODIES = {
    "ModelList1": [("CHAR_Soldier_01_mesh", "Soldier_Camo"), ("CHAR_Soldier_02_mesh", "Soldier_Desert"),
                   ("CHAR_Soldier_03_mesh", "Soldier_Urban")],
    "ModelList2": [("CHAR_Zombie_Civillians_01_mesh", "Zombie_Civillians_01"),
                   ("CHAR_Zombie_Civillians_02_mesh", "Zombie_Civillians_02"),
                   ("CHAR_Zombie_Civillians_03_mesh", "Zombie_Civillians_03"),
                   ("CHAR_Zombie_Civillians_04_mesh", "Zombie_Civillians_04"),
                   ("CHAR_Zombie_Civillians_05_mesh", "Zombie_Civillians_05")],
}


def rounded(v):
    """Coordinates with two decimals, as a designer would type them (and stable across platforms)."""
    if isinstance(v, float):
        r = round(v, 2)
        return int(r) if r == int(r) else r
    if isinstance(v, (list, tuple)):
        return [rounded(x) for x in v]
    return v


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def obj(name, position=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = rounded(position)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def ref(path):
    return {"ref": path}


def asset(path):
    return {"asset": path}


def call(target, method, *parameters, component=None):
    """A designer callback; `component` names the class when another component of the target has a
    method of the same name (an AISpawner and its SpawnerTimer both have "UnPause")."""
    c = {"target": ref(target), "method": method}
    if component:
        c["component"] = component
    if parameters:
        c["parameters"] = list(parameters)
    return c


# ---- the level ----------------------------------------------------------------------------------


class Level:
    """Floors, walls and cover of one scene, under the object "Level"."""

    def __init__(self):
        self.ground = []
        self.walls = []
        self.cover = []
        self.nodes = []

    def floor(self, name, center, size):
        # The top face at center.y; the box below it.
        self.ground.append(obj(name, center, [comp("BoxCollider", size=rounded(size), center=[0, -size[1] / 2, 0])],
                               layer=LEVEL_PARTS))

    def wall(self, name, center, size, cover=False):
        target = self.cover if cover else self.walls
        target.append(obj(name, [center[0], center[1] + size[1] / 2, center[2]],
                          [comp("BoxCollider", size=rounded(size))], layer=LEVEL_PARTS))

    def enclosure(self, x0, x1, z0, z1, height=4.0, ravine=None):
        """The floor and four walls; `ravine` (z from, z to) cuts a deep ravine across the floor."""
        w, l = x1 - x0, z1 - z0
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        if ravine is None:
            self.floor("Ground", [cx, 0.0, cz], [w + 2, 1.0, l + 2])
        else:
            r0, r1 = ravine
            south, north = r0 - (z0 - 1), (z1 + 1) - r1
            self.floor("Ground", [cx, 0.0, (z0 - 1 + r0) / 2], [w + 2, 1.0, south])
            self.floor("GroundNorth", [cx, 0.0, (r1 + z1 + 1) / 2], [w + 2, 1.0, north])
            self.floor("RavineBottom", [cx, -RAVINE_DEPTH, (r0 + r1) / 2], [w + 2, 1.0, r1 - r0])
            # Its sides, and a railing along each edge.
            self.wall("RavineSouthSide", [cx, -RAVINE_DEPTH, r0 - 0.5], [w + 2, RAVINE_DEPTH - 1.0, 1.0])
            self.wall("RavineNorthSide", [cx, -RAVINE_DEPTH, r1 + 0.5], [w + 2, RAVINE_DEPTH - 1.0, 1.0])
            for name, z in (("RailingSouth", r0 - 0.2), ("RailingNorth", r1 + 0.2)):
                self.wall(name, [cx, 0.0, z], [w, RAILING_HEIGHT, 0.3])
        self.wall("WallWest", [x0 - 0.5, 0.0, cz], [1.0, height, l + 2])
        self.wall("WallEast", [x1 + 0.5, 0.0, cz], [1.0, height, l + 2])
        self.wall("WallSouth", [cx, 0.0, z0 - 0.5], [w + 2, height, 1.0])
        self.wall("WallNorth", [cx, 0.0, z1 + 0.5], [w + 2, height, 1.0])

    def crate(self, x, z, width=2.0, depth=0.8, height=1.3, facing=(0, 0, -1)):
        """Low cover with a cover node behind it (seen from the side `facing` points away from)."""
        i = len(self.cover)
        self.wall(f"Crate{i}", [x, 0.0, z], [width, height, depth], cover=True)
        # The node hides behind the crate (the side opposite to `facing`) and fires over it.
        fx, fz = facing[0], facing[2]
        nx, nz = x - fx * (depth / 2 + 0.7), z - fz * (depth / 2 + 0.7)
        yaw = 0 if fz > 0 else 180
        self.nodes.append(obj(f"CoverNode{i}", [nx, 0.1, nz],
                              [comp("CoverNodeScript", SightNodeOffSet=[0, 1.5, 0], layerMask=LEVEL_MASK)],
                              tag="Cover", rotation=[0, yaw, 0]))

    def pillar(self, x, z, size=1.6, height=4.0):
        i = len(self.walls)
        self.wall(f"Pillar{i}", [x, 0.0, z], [size, height, size])

    def build(self):
        return obj("Level", children=[
            obj("Ground", components=[comp("NavMeshSource", walkable=True)], children=self.ground),
            obj("Walls", components=[comp("NavMeshSource", walkable=False)], children=self.walls),
            obj("Cover", components=[comp("NavMeshSource", walkable=False)], children=self.cover),
            obj("CoverNodes", children=self.nodes),
        ])


# ---- the mission's parts ------------------------------------------------------------------------


class Mission:
    def __init__(self, scene, mode, rng):
        self.scene = scene
        self.mode = mode
        self.rng = rng
        self.level = Level()
        self.manager = {"MissionType": mode}
        self.objects = []
        self.spawners = []
        self.player_at = [0.0, 1.0, 0.0]
        self.player_yaw = 0
        self.weapon = ("AR_AK47", 60)
        # The mission gives its own gun, not the player's (the "Other" table's protected missions).
        self.protected = scene.upper() in PROTECTED
        self.grenades = 0
        self.enemy_total = 0
        # The HUD root's template, and the scene's own fields for its components.
        self.hud = "GUI/HUD/GUIManager"
        self.hud_components = []

    # Enemies: each group is an AISpawner with the template, made `count` times when its timer fires.
    def group(self, template, at, count, delays=None, radius=2.0, trigger=None, name=None):
        """`count` enemies of `template` made around `at`, by default one every few seconds of game
        time (the first chapters' fights come one enemy at a time)."""
        name = name or f"Spawner{len(self.spawners)}"
        waits = delays if delays is not None else [0.5 + 4.0 * i for i in range(count)]
        comps = [
            comp("AISpawner", AIPrefabs=asset(template), RandomRadius=radius, shouldSpawnOnNavMeshAlways=True),
            comp("SpawnerTimer", TimeToSpawn=rounded([float(w) for w in waits]), IsPause=trigger is not None),
        ]
        self.spawners.append(obj(name, at, comps))
        self.enemy_total += count
        if trigger is not None:
            # A volume across the way: the group comes when the player walks in.
            center, size = trigger
            self.objects.append(obj(f"{name}Trigger", center, [
                comp("BoxCollider", isTrigger=True, size=rounded(size)),
                comp("TriggerBox", TriggerOnce=True, OnTriggerEnterEvent=[call(f"Spawners/{name}", "UnPause", component="SpawnerTimer")]),
            ]))
        return name

    def loop_group(self, template, at, every, radius=3.0):
        """An endless source: a burst every `every` seconds of game time."""
        name = f"Spawner{len(self.spawners)}"
        self.spawners.append(obj(name, at, [
            comp("AISpawner", AIPrefabs=asset(template), RandomRadius=radius, shouldSpawnOnNavMeshAlways=True),
            comp("SpawnerTimerLoop", IsPause=False, TimeBetweenEachSpawn=every, minSpawnEachTime=1,
                 maxSpawnEachTime=1),
        ]))

    def gun_pickup(self, at, gun, ammo):
        mode, name = GUN[gun]
        self.objects.append({"template": f"Prefabs/Pickable/Drop{gun}Red", "name": f"Pickup{gun}",
                             "position": rounded(at),
                             "components": [comp("PickableItem", WeaponMode=mode, WeaponName=name, Ammo=ammo)]})

    def grenade_pickup(self, at, amount=3):
        i = sum(1 for o in self.objects if o.get("name", "").startswith("PickupGrenade"))
        self.objects.append({"template": "Prefabs/Pickable/DropGrenade", "name": f"PickupGrenade{i}",
                             "position": rounded(at),
                             "components": [comp("PickableItem", Ammo=amount)]})

    def win_box(self, at, size, opened_by_kills=None):
        """The exit; with `opened_by_kills` it stays shut (inactive) until that many enemies fell."""
        extra = {} if opened_by_kills is None else {"active": False}
        self.objects.append(obj("WinBox", at, [comp("BoxCollider", isTrigger=True, size=rounded(size)),
                                               comp("WinBox")], **extra))
        if opened_by_kills is not None:
            self.objects.append(obj("ExitSwitch", components=[comp("TurnOnOffObject", listObject=[ref("WinBox")])]))
            self.counter(opened_by_kills, [call("ExitSwitch", "TurnOn")], name="ExitCounter")

    def boomerang(self, at):
        """A boomerang lying as a pickup (thrown, it flies out and back and lies again)."""
        i = sum(1 for o in self.objects if o.get("name", "").startswith("PickupBoomerang"))
        self.objects.append({"template": BOOMERANG, "name": f"PickupBoomerang{i}", "position": rounded(at)})

    def zip_line(self, start, end, seconds=3.0):
        """A zip line from `start` to `end` (the rider's points, at the player's height): its rope
        between two posts, the site at its start where the interact action starts the ride, and the
        volume at its end that finishes it."""
        i = sum(1 for o in self.objects if o.get("name", "").startswith("ZipLine"))
        name = f"ZipLine{i}"
        sx, sy, sz = start
        ex, ey, ez = end
        join = [(sx + ex) / 2, min(sy, ey) - 10.0, (sz + ez) / 2]
        player = "MainPlayer"
        self.objects.append(obj(name, components=[comp(
            "Rope", StartVisualPoint=ref(f"{name}/PostStart"), EndVisualPoint=ref(f"{name}/PostEnd"),
            StartPoint=ref(f"{name}/Start"), EndPoint=ref(f"{name}/End"), JoinPoint=ref(f"{name}/Join"),
            TimeToRope=seconds, TurnLeftRightSpeed=2.0)], children=[
            obj("PostStart", [sx, sy + 1.2, sz]),
            obj("PostEnd", [ex, ey + 1.2, ez]),
            obj("Start", start),
            obj("End", end),
            obj("Join", join),
            obj("Site", start, [comp("BoxCollider", isTrigger=True, size=[2.0, 2.5, 2.0]),
                                comp("TriggerBox", TriggerOnce=False,
                                     OnTriggerEnterEvent=[call(player, "IntoRopeSite", ref(name))],
                                     OnTriggerExitEvent=[call(player, "OutRopeSite")])]),
            # The rider comes up to the end from below: the volume above the end meets the rider's
            # head only in the last moment of the ride, when its feet are above the ground again.
            obj("Finish", [ex, ey + 1.25, ez], [comp("BoxCollider", isTrigger=True, size=[3.0, 1.0, 1.6]),
                                               comp("TriggerBox", TriggerOnce=False,
                                                    OnTriggerEnterEvent=[call(player, "FinishRoping")])]),
        ]))
        return name

    def death_volume(self, name, center, size, message):
        self.objects.append(obj(name, center, [comp("BoxCollider", isTrigger=True, size=rounded(size)),
                                               comp("DeathBox", DeathMessage=message)]))

    def time_limit(self, seconds):
        """The mission clock: the mission is lost when the limit passes (the HUD shows it)."""
        self.hud_components.append(comp("GUIManager", limitTimeInSecond=seconds))

    def checkpoint(self, at, size):
        i = sum(1 for o in self.objects if o.get("name", "").startswith("CheckPoint"))
        self.objects.append(obj(f"CheckPoint{i}", at, [comp("BoxCollider", size=rounded(size)),
                                                       comp("TavikCheckPoint")]))

    def counter(self, goal, on_done, name="KillCounter"):
        """Counts the kills the manager reports (its enemy-death list) and runs `on_done` at `goal`."""
        self.objects.append(obj(name, components=[
            comp("EnemyDieCountTrigger", listTrigger=[{"Count": goal, "OnTriggerEvent": on_done}])]))
        self.manager.setdefault("OnEnemyDieTrigger", []).append(call(name, "OnEnemyDie"))

    def build(self):
        gun = GUN.get(self.weapon[0]) if self.weapon else None
        if gun and not self.protected:
            # Outside the protected missions the player starts with the gun bought for the base
            # attack, which this client does not sell: the mission's gun lies just ahead.
            import math
            yaw = math.radians(self.player_yaw)
            x, _, z = self.player_at
            self.gun_pickup([x + 2.5 * math.sin(yaw), 0.6, z + 2.5 * math.cos(yaw)], self.weapon[0],
                            self.weapon[1])
        controller = {
            "CurrentWeaponMode": gun[0] if gun else HAND,
            "CurrentWeaponName": gun[1] if gun else 0,
            "StartAmmo": self.weapon[1] if self.weapon else 0,
            "GrenadeAmount": self.grenades,
        }
        objects = [
            obj("GameManager", components=[comp("GameManager", **self.manager)]),
            obj("AIController", components=[comp("ControllerScript", layerMask=LEVEL_MASK)]),
            visual_manager(),
            obj("Navigation", components=[comp("NavMeshSettings", agentRadius=0.4, agentHeight=1.8, agentClimb=0.4,
                                               cellSize=0.25, cellHeight=0.1)]),
            obj("Sun", [0, 20, 0], [comp("Light")], rotation=[50, -30, 0]),
            self.level.build(),
            {"template": "Prefabs/Player/MainPlayer", "name": "MainPlayer", "position": rounded(self.player_at),
             "rotation": [0, self.player_yaw, 0], "components": [comp("TavikFPSController", **controller)]},
            dict({"template": self.hud, "name": "GUIManager"},
                 **({"components": self.hud_components} if self.hud_components else {})),
        ]
        if self.spawners:
            objects.append(obj("Spawners", children=self.spawners))
        objects.extend(self.objects)
        return {"objects": objects}


def visual_manager():
    """The enemies' body variants, one renderer per body under the scene object that holds them."""
    lists, children = {}, []
    for group, bodies in BODIES.items():
        lists[group] = []
        for mesh, material in bodies:
            name = mesh[len("CHAR_"):-len("_mesh")]
            children.append(obj(name, components=[comp("SkinnedMeshRenderer", sharedMesh=f"Meshes/Enemies/{mesh}",
                                                       materials=[f"Materials/Enemies/{material}"])]))
            lists[group].append(ref(f"AIVisualManager/{name}"))
    return obj("AIVisualManager", components=[comp("AIVisualManager", **lists)], children=children)


def anchored(name, template, at, yaw=0, components=None):
    """An object whose clips move it within its place: the placed anchor above it, the object at
    the anchor's origin."""
    o = {"template": template, "name": name}
    if components:
        o["components"] = components
    return obj(f"{name}Anchor", at, rotation=[0, yaw, 0], children=[o])


def scene_rng(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


# ---- layouts by mode ----------------------------------------------------------------------------


def story_mission(scene, chapter, index, row, ravine=False):
    """A compound walked from south to north: three rooms of cover, each with its group of enemies.

    Missions of an even index end in the win box at the north wall, which opens once every enemy of
    the compound fell; the others end at a kill count of every enemy of the compound. With `ravine`
    the last room lies across a ravine that a zip line crosses (in place of the second cross wall)."""
    m = Mission(scene, STORY, scene_rng(scene))
    rng = m.rng
    m.manager["m_Weather"] = CHAPTER_WEATHER[chapter]
    half_w, z0, z1 = 10.0, -36.0, 36.0
    m.level.enclosure(-half_w, half_w, z0, z1, ravine=RAVINE if ravine else None)
    m.player_at = [0.0, 1.0, z0 + 3.0]
    # Two cross walls with a door each divide the compound into three rooms.
    for k, zc in enumerate((-12.0, 12.0)):
        if ravine and zc > 0:
            continue
        door = rng.choice((-5.0, 0.0, 5.0))
        left_w = door - 1.5 - (-half_w)
        right_w = half_w - (door + 1.5)
        m.level.wall(f"Cross{k}L", [-half_w + left_w / 2, 0.0, zc], [left_w, 4.0, 0.6])
        m.level.wall(f"Cross{k}R", [half_w - right_w / 2, 0.0, zc], [right_w, 4.0, 0.6])
    kinds = CHAPTER_ENEMIES[chapter]
    per_room = 1 + (index + chapter) % 2  # 1 or 2
    # (With the ravine the last room's enemies come when the player nears the ravine.)
    rooms = [(-24.0, None), (0.0, (-12.0 - 3.0)), (24.0, (RAVINE[0] - 3.0) if ravine else (12.0 - 3.0))]
    for r, (zc, trigger_z) in enumerate(rooms):
        for c in range(3):
            x = -6.0 + 6.0 * c + rng.uniform(-1.0, 1.0)
            m.level.crate(x, zc - 5.0 + rng.uniform(-1.0, 1.0))
        kind = kinds[(r + index) % len(kinds)]
        count = per_room if r > 0 else 1
        at = [rng.uniform(-4.0, 4.0), 0.0, zc + 4.0]
        trigger = None if trigger_z is None else ([0.0, 1.5, trigger_z], [2 * half_w, 3.0, 1.0])
        m.group(kind, at, count, trigger=trigger)
    if row.get("MissionIdxFirst"):
        pass
    m.weapon = ("PISTOL_GLOCK17", 40) if m.protected else ("AR_AK47", 90)
    m.gun_pickup([-6.0, 0.6, 2.0], "SMG_BIZON", 60)
    m.grenade_pickup([6.0, 0.6, -20.0])
    m.checkpoint([0.0, 1.5, -10.0], [2 * half_w, 3.0, 2.0])
    if ravine:
        r0, r1 = RAVINE
        x = rng.choice((-5.0, 5.0))
        m.zip_line([x, 1.0, r0 - 1.2], [x, 1.2, r1 + 1.2])
        # Across it the player comes back to life on the far side.
        m.checkpoint([0.0, 1.5, r1 + 3.0], [2 * half_w, 3.0, 2.0])
        m.death_volume("RavineFall", [0.0, 1.0 - RAVINE_DEPTH, (r0 + r1) / 2], [2 * half_w + 2, 2.0, r1 - r0],
                       "Death_Fall")
    if index % 2 == 0:
        # The exit sits behind the fight: it opens once every enemy of the compound fell.
        m.win_box([0.0, 1.5, z1 - 2.0], [2 * half_w, 3.0, 2.0], opened_by_kills=m.enemy_total)
        m.manager["MissionInfo"] = "MISSION_INFO_REACH_EXIT"
    else:
        m.manager["EnemyCountToWin"] = m.enemy_total
        m.manager["MissionInfo"] = "MISSION_INFO_KILL_ALL"
    return m


def boss_arena(scene, mode, boss, minions, rng_name=None, weather=0):
    """A wide square arena with four pillars and a row of crates: the boss waits in the north half,
    one guard of each of the chapter's kinds comes in from the flanks, and the player starts in the
    middle of the south half with room behind and beside it to back away from the boss. The boss
    is the chapter's, at its template's health, pace and skills; the mission is won when it falls."""
    m = Mission(scene, mode, scene_rng(rng_name or scene))
    m.manager["m_Weather"] = weather
    m.level.enclosure(-26.0, 26.0, -26.0, 26.0, height=6.0)
    for x, z in ((-11.0, -2.0), (11.0, -2.0), (-11.0, 12.0), (11.0, 12.0)):
        m.level.pillar(x, z, size=2.0, height=6.0)
    for x in (-14.0, 14.0):
        m.level.crate(x, -12.0)
    m.player_at = [0.0, 1.0, -8.0]
    win = [call("GameManager", "OnWin")]
    if boss == ZOMBIE_BOSS:
        m.objects.append({"template": boss, "name": "Boss", "position": [0, 0, 18], "rotation": [0, 180, 0],
                          "components": [comp("BaseScript", onAIDieTrigger=win)]})
    elif boss == HELICOPTER_BOSS:
        # Its paths (the path dealer's clips) fly it about its anchor over the north half; it falls
        # when its last phase's pool is used up, which the manager counts as a helicopter.
        m.objects.append(anchored("Boss", boss, [0.0, 12.0, 16.0], 0, [comp("AiHelicopterBoss", HPBar=ref(HP_BAR))]))
        m.manager["HelicopterCountToWin"] = 1
        m.gun_pickup([3.0, 0.6, -10.0], "AT_RPG7", 12)
    elif boss == SPIDER_BOSS:
        points = [[-14.0, 0.0, 18.0], [0.0, 0.0, 20.0], [14.0, 0.0, 18.0], [0.0, 0.0, 6.0]]
        m.objects.append(obj("BossPatrol", children=[obj(f"P{i}", p) for i, p in enumerate(points)]))
        m.objects.append({"template": boss, "name": "Boss", "position": points[1], "rotation": [0, 180, 0],
                          "components": [comp("AISpiderBoss", hpBar=ref(HP_BAR), borders=ref("Level/Walls"),
                                              patrolPos=[ref(f"BossPatrol/P{i}") for i in range(len(points))],
                                              onSpiderBossDie=[call("Boss", "DisplayKillMessageAndAddBP")],
                                              onDestroySpiderBossGameObject=win)]})
    elif boss == DRONE_BOSS:
        points = [[-12.0, 7.0, 16.0], [12.0, 7.0, 16.0], [0.0, 8.0, 8.0], [0.0, 7.0, 20.0]]
        m.objects.append(obj("BossPatrol", children=[obj(f"P{i}", p) for i, p in enumerate(points)]))
        m.objects.append({"template": boss, "name": "Boss", "position": points[3], "rotation": [0, 180, 0],
                          "components": [comp("AIDroneBoss", HPBar=ref(HP_BAR),
                                              PatrolPos=[ref(f"BossPatrol/P{i}") for i in range(len(points))],
                                              OnHellicopterDieTrigger=win)]})
        m.gun_pickup([3.0, 0.6, -10.0], "AT_RPG7", 12)
    m.enemy_total += 1
    for i, kind in enumerate(minions):
        # The guard comes once the boss is down to its last steps: one of each kind, late.
        m.group(kind, [(-18.0 if i % 2 == 0 else 18.0), 0.0, 18.0], 1, delays=[25.0 + 10.0 * i])
    m.grenade_pickup([-3.0, 0.6, -12.0], 4)
    m.weapon = ("AR_M4A1", 300)
    m.manager["MissionInfo"] = "MISSION_INFO_KILL_BOSS"
    return m


def boss_fight(scene):
    """The boss mode's arena: the transformer boss, which cannot be killed, stands at the north end;
    the fight's score is the damage dealt to it, and it ends when the player's revives run out
    (the end-boss request carries the total)."""
    m = Mission(scene, BOSS, scene_rng(scene))
    m.level.enclosure(-30.0, 30.0, -30.0, 30.0, height=8.0)
    for x, z in ((-12.0, -6.0), (12.0, -6.0), (-12.0, 8.0), (12.0, 8.0)):
        m.level.pillar(x, z, size=2.4, height=8.0)
    for x in (-16.0, 0.0, 16.0):
        m.level.crate(x, -16.0)
    m.player_at = [0.0, 1.0, -22.0]
    # Its side steps move it within its anchor.
    m.objects.append(anchored("TransformerBoss", TRANSFORMER_BOSS, [0.0, 0.0, 18.0], 180))
    m.grenade_pickup([-4.0, 0.6, -19.0], 4)
    m.weapon = ("AR_M4A1", 300)
    m.manager["MissionInfo"] = "MISSION_INFO_BOSS_DAMAGE"
    return m


def story_boss(scene, chapter, row):
    boss = CHAPTER_BOSS[chapter % len(CHAPTER_BOSS)]
    return boss_arena(scene, STORY, boss, CHAPTER_ENEMIES[chapter], weather=CHAPTER_WEATHER[chapter])


FARM_GOALS = [FARM_KILL_AI, FARM_SURVIVAL_WAVE_AI, FARM_REACH_WINBOX, FARM_KILL_HELICOPTER,
              FARM_SURVIVAL_WAVE_AI, FARM_REACH_WINBOX, FARM_KILL_AI, FARM_KILL_HELICOPTER]


def farm_mission(scene, index, row):
    """An open yard with scattered ruins. By the row's goal: a kill count of the yard's enemies;
    waves that come one after the other, the counter winning once all of them fell; two
    helicopters to shoot down; or a run across the yard to the win box at its far corner."""
    m = Mission(scene, FARM, scene_rng(scene))
    rng = m.rng
    goal = FARM_GOALS[index % len(FARM_GOALS)]
    m.manager["FarmMissionType"] = goal
    m.level.enclosure(-24.0, 24.0, -24.0, 24.0, height=3.0)
    m.player_at = [-20.0, 1.0, -20.0]
    m.player_yaw = 45
    for i in range(10):
        x, z = rng.uniform(-18.0, 18.0), rng.uniform(-14.0, 18.0)
        if abs(x + 20.0) < 5 and abs(z + 20.0) < 5:
            continue
        if i % 3 == 0:
            m.level.pillar(x, z, size=1.4, height=3.0)
        else:
            m.level.crate(x, z, width=rng.choice((1.6, 2.4)))
    kinds = [FARM_SOLDIER, DOG] if row.get("Chapter", 0) % 2 else [FARM_SOLDIER, FARM_ZOMBIE]
    m.weapon = ("AR_AK47", 120)
    if goal == FARM_KILL_AI:
        for i, at in enumerate(([6.0, 0.0, 6.0], [-10.0, 0.0, 12.0], [14.0, 0.0, -8.0])):
            m.group(kinds[i % len(kinds)], at, 1 + i % 2, delays=[4.0 * i + 6.0 * k for k in range(1 + i % 2)])
        m.manager["EnemyCountToWin"] = m.enemy_total
        m.manager["MissionInfo"] = "FARM_INFO_KILL_AI"
    elif goal == FARM_SURVIVAL_WAVE_AI:
        # Three waves from the north edge, 0, 20 and 40 seconds of game time after the start.
        for w in range(3):
            waits = [20.0 * w + 0.4 * i for i in range(2 + w)]
            m.group(kinds[w % len(kinds)], [-12.0 + 12.0 * w, 0.0, 18.0], len(waits), delays=waits, radius=3.0)
        m.counter(m.enemy_total, [call("GameManager", "OnWin")], name="WaveCounter")
        m.manager["MissionInfo"] = "FARM_INFO_SURVIVAL_WAVE_AI"
    elif goal == FARM_KILL_HELICOPTER:
        # Two helicopters fly their paths over the yard (each about its anchor); a rocket launcher
        # lies by the start and a soldier guards each flank.
        for i, (x, z) in enumerate(((-8.0, 16.0), (10.0, 12.0))):
            m.objects.append(anchored(f"Helicopter{i}", HELICOPTER, [x, 10.0, z]))
        m.manager["HelicopterCountToWin"] = 2
        m.gun_pickup([-17.0, 0.6, -19.0], "AT_RPG7", 16)
        m.group(kinds[0], [-12.0, 0.0, 10.0], 1, delays=[6.0])
        m.group(kinds[0], [12.0, 0.0, 4.0], 1, delays=[14.0])
        m.manager["MissionInfo"] = "FARM_INFO_KILL_HELICOPTER"
    else:
        m.group(kinds[0], [0.0, 0.0, 0.0], 2)
        m.group(kinds[-1], [14.0, 0.0, 12.0], 2)
        m.win_box([21.0, 1.5, 21.0], [4.0, 3.0, 4.0])
        m.manager["MissionInfo"] = "FARM_INFO_REACH_WINBOX"
    return m


def weekly_mission(scene, event):
    """A courtyard around a central block, by the week's rule: grenades only (clusters of soldiers
    and grenade crates), melee only (zombies that come to the player), the plastic army (rows of
    soldiers) or swarmed (soldiers whose every death brings a zombie in, and a swarm of zombies).
    Each ends at a kill count."""
    m = Mission(scene, WEEKLY_EVENT, scene_rng(scene))
    rng = m.rng
    m.manager["WeeklyEventType"] = event
    m.level.enclosure(-18.0, 18.0, -18.0, 18.0, height=4.0)
    m.level.wall("Block", [0.0, 0.0, 4.0], [6.0, 4.0, 6.0])
    m.player_at = [0.0, 1.0, -15.0]
    number = int("".join(ch for ch in scene if ch.isdigit()) or "1")
    for i in range(4 + number % 3):
        m.level.crate(rng.uniform(-12.0, 12.0), rng.uniform(-8.0, 14.0))
    if event == GRENADE_ONLY:
        m.weapon = None
        m.grenades = 5
        for i in range(3):
            m.grenade_pickup([-8.0 + 8.0 * i, 0.6, -12.0], 3)
        for i, at in enumerate(([-8.0, 0.0, 10.0], [8.0, 0.0, 10.0])):
            m.group(SOLDIER, at, 2 + (number + i) % 2, radius=1.0)
    elif event == MELEE_ONLY:
        m.weapon = None
        m.group(ZOMBIE, [-10.0, 0.0, 14.0], 2 + number % 2)
        m.group(ZOMBIE, [10.0, 0.0, 14.0], 2)
    elif event == PLASTIC_ARMY:
        m.weapon = ("AR_M4A1", 120)
        # The rows come one after the other, a soldier at a time.
        for i in range(3):
            m.group(SOLDIER, [-10.0 + 10.0 * i, 0.0, 13.0], 2, delays=[0.5 + 14.0 * i, 7.0 + 14.0 * i], radius=1.5)
    else:
        m.weapon = ("SHOTGUN_MOSSBERG500", 40)
        m.group(SOLDIER, [0.0, 0.0, 14.0], 2)
        # Each soldier's death brings a zombie in: the count covers them too.
        m.objects.append(obj("Swarm", [0.0, 0.0, 12.0], [
            comp("ZombieSwarmSpawner", AIController=ref("AIController"),
                 SpawnerList=[ref("Spawners/SwarmA"), ref("Spawners/SwarmB")], delayToStart=3.0, MaxEnemyExist=4,
                 MaxEnemySpawn=4, MinEnemyPerSpawn=1, MaxEnemyPerSpawn=2)]))
        for name, x in (("SwarmA", -12.0), ("SwarmB", 12.0)):
            m.spawners.append(obj(name, [x, 0.0, 14.0], [
                comp("AISpawner", AIPrefabs=asset(ZOMBIE), RandomRadius=2.0, shouldSpawnOnNavMeshAlways=True)]))
        m.enemy_total += 2 + 4
    if m.weapon is None and event != GRENADE_ONLY:
        m.weapon = None
    m.manager["EnemyCountToWin"] = m.enemy_total
    m.manager["MissionInfo"] = f"WEEKLY_INFO_{event}"
    return m


def challenge_mission(scene, index, row):
    """A pit of pillars: enemies of every kind keep coming in two rounds; the count of both rounds
    wins. The challenge offers no revive."""
    m = Mission(scene, CHALLENGE, scene_rng(scene))
    rng = m.rng
    m.level.enclosure(-16.0, 16.0, -16.0, 16.0, height=5.0)
    for i in range(6):
        a = i * 60.0
        import math
        m.level.pillar(9.0 * math.cos(math.radians(a)), 9.0 * math.sin(math.radians(a)), size=1.8, height=5.0)
    m.player_at = [0.0, 1.0, 0.0]
    m.weapon = ("AR_AK47", 150)
    kinds = [SOLDIER, ZOMBIE, DOG]
    for i in range(3):
        a = math.radians(90.0 + 120.0 * i + rng.uniform(-10.0, 10.0))
        # The three gates open one after the other, each sending a second enemy later.
        m.group(kinds[(i + index) % 3], [13.0 * math.cos(a), 0.0, 13.0 * math.sin(a)], 2,
                delays=[2.0 + 7.0 * i, 22.0 + 7.0 * i])
    m.manager["EnemyCountToWin"] = m.enemy_total
    m.manager["MissionInfo"] = "CHALLENGE_INFO"
    return m


def endless_mission(scene):
    """A bunker with four gates: enemies come through every gate for as long as the player lives;
    nothing but the player's death ends it (and that takes the win path)."""
    import math
    m = Mission(scene, ENDLESS, scene_rng(scene))
    m.level.enclosure(-20.0, 20.0, -20.0, 20.0, height=4.0)
    for x, z in ((-6.0, -6.0), (6.0, -6.0), (-6.0, 6.0), (6.0, 6.0)):
        m.level.crate(x, z, width=2.4)
    m.player_at = [0.0, 1.0, -2.0]
    m.weapon = ("AR_AK47", 300)
    for i, (x, z) in enumerate(((0.0, 17.0), (17.0, 0.0), (0.0, -17.0), (-17.0, 0.0))):
        m.loop_group([SOLDIER, ZOMBIE, DOG, SOLDIER][i], [x, 0.0, z], every=12.0 + 5.0 * i)
    m.manager["MissionInfo"] = "ENDLESS_INFO"
    del math
    return m


# ---- base-attack layouts ------------------------------------------------------------------------

BSN = 7
BSN_UNITS = "Prefabs/Enemy/BSN/"
# The replay viewer's top-down camera over a base map: its height, its pace along the map's depth
# (units per real second) and how far inside the walls its limits stand. The viewer's camera
# component takes these values; the objects carry what the engine needs to run the volumes.
REPLAY_CAMERA_HEIGHT = 26.0
REPLAY_CAMERA_SPEED = 6.0
REPLAY_LIMIT_INSET = 8.0


def base_layout(layout, replay):
    """The base of one layout of the base-attack table: a walled compound whose north half holds
    one spawn gate per spawn slot of the layout (a level spawner with the gate's slot number) and
    the battle manager that runs the defender's waves through them; the attacker starts at the
    south wall with empty hands and picks up the gun laid ahead of it. The replay viewer's copy
    ("BSN_map" and the layout number) adds the top-down camera, inactive, with its limit volumes."""
    number = layout["ID"]
    scene = f"BSN_map{number}" if replay else layout["UnitySceneName"]
    m = Mission(scene, BSN, scene_rng(f"BSN_Layout{number}"))
    rng = m.rng
    gates = max(0, min(10, layout.get("MaxSpawnPoint", 0)))
    half_w = 10.0 + 1.0 * max(0, gates - 6)
    z0, z1 = -20.0, 20.0 + 2.0 * max(0, gates - 6)
    m.level.enclosure(-half_w, half_w, z0, z1)
    m.player_at = [0.0, 1.0, z0 + 3.0]
    m.weapon = None  # the player lays its equipped base-attack gun itself
    for i in range(2 + gates // 3):
        m.level.crate(rng.uniform(-half_w + 3.0, half_w - 3.0), rng.uniform(z0 + 8.0, z1 - 10.0))
    names = []
    gate_objects = []
    for s in range(1, gates + 1):
        # Two rows across the north half, the first slots nearest the attacker.
        row, col = divmod(s - 1, 5)
        cols = min(5, gates - row * 5)
        x = -half_w + 3.0 + (2 * half_w - 6.0) * (col + 0.5) / cols
        z = z1 - 10.0 + 5.0 * row
        name = f"Gate{s}"
        names.append(name)
        gate_objects.append(obj(name, [x, 0.0, z], [
            comp("AISpawner", RandomRadius=1.0, shouldSpawnOnNavMeshAlways=True),
            comp("BSNPrefabPicker", spawnPointID=s),
        ]))
    # The replay's defenders take the gates among the spawner object's children, so the replay
    # copy keeps them there; the battle's layout keeps them with the other spawners.
    holder = "BSNSpawningManager" if replay else "Spawners"
    if not replay:
        m.spawners.extend(gate_objects)
    m.objects.append(obj("BSNSpawningManager", components=[
        comp("BSNSpawningManager", bsnSpawner=[ref(f"{holder}/{n}") for n in names], startupDelayTime=2.0,
             delayBetweenWaves=3.0, logInterval=0.5)], children=gate_objects if replay else None))
    if replay:
        top, bottom = z1 - REPLAY_LIMIT_INSET, z0 + REPLAY_LIMIT_INSET
        m.objects.append(obj("ReplayTopDownCamera", [0.0, REPLAY_CAMERA_HEIGHT, z0 + REPLAY_LIMIT_INSET],
                             [comp("Camera"),
                              comp("ReplayTopDownCamera", moveSpeed=REPLAY_CAMERA_SPEED, topLimitPosition=top,
                                   bottomLimitPosition=bottom)],
                             rotation=[90, 0, 0], active=False))
        for name, z, is_top in (("ReplayCameraLimitTop", top, True), ("ReplayCameraLimitBottom", bottom, False)):
            m.objects.append(obj(name, [0.0, 1.5, z],
                                 [comp("BoxCollider", isTrigger=True, size=rounded([2 * half_w, 3.0, 4.0])),
                                  comp("ReplayCameraLimit", isTopLimit=is_top, camera=ref("ReplayTopDownCamera"))]))
    m.manager["MissionInfo"] = "MISSION_INFO_KILL_ALL"
    return m


def base_layouts(assets):
    out = {}
    table = read_table(assets, "BattleSimulationNetwork")
    for layout in table.get("LayoutCfgList", []):
        if not layout.get("UnitySceneName"):
            continue
        for replay in (False, True):
            m = base_layout(layout, replay)
            out.setdefault(m.scene, m)
    return out


# ---- the tables ---------------------------------------------------------------------------------


# ---- the first missions' tutorials -------------------------------------------------------------

TUTOR = "TutorialGUIManager"  # the first mission's tutorial driver, on the HUD root


def trigger_box(m, name, z, on_enter, half_w=10.0):
    """A volume across the compound at `z`: `on_enter` runs once when the player walks in."""
    m.objects.append(obj(name, [0.0, 1.5, z], [
        comp("BoxCollider", isTrigger=True, size=rounded([2 * half_w, 3.0, 1.0])),
        comp("TriggerBox", TriggerOnce=True, OnTriggerEnterEvent=on_enter),
    ]))


def timer(m, name, seconds, on_time, paused=True, real_time=False):
    """Runs `on_time` once, `seconds` after it is started (SetUnpause) or after the scene starts."""
    m.objects.append(obj(name, components=[
        comp("TimerTrigger", IsRealTime=real_time, IsPaused=paused, MinTime=seconds, MaxTime=seconds,
             RunAfterStart=False, RunOnce=True, OnTriggerEvent=on_time),
    ]))


def c1l1_tutorial(m):
    """The first mission teaches the controls (the tutorial "C1L1"): the HUD starts stripped; the
    move pad comes with the move step, the fire button and the weapon panel once the player has
    looked around; then the first room's soldier fires two staged shots to dodge (time stops for
    each), a gun of the first room is picked up and picking it shows the lock button's step. The
    first room holds that soldier alone, who fires only when the tutorial says."""
    m.hud = "GUI/HUD/GUIManager_C1L1"
    first = m.spawners.pop(0)
    m.enemy_total -= len(first["components"][1]["fields"]["TimeToSpawn"])
    m.objects.append({"template": SOLDIER, "name": "TutorialSoldier", "position": first["position"],
                      "rotation": [0, 180, 0]})
    m.gun_pickup([2.0, 0.6, -24.0], "SMG_BIZON", 60)
    pickup = m.objects[-1]
    pickup["name"] = "PickupTutorialGun"
    pickup["components"][0]["fields"]["OnPickupEvent"] = [call("GUIManager", "ShowLockTutorial", component=TUTOR)]
    m.hud_components = [comp(TUTOR, FirstAITutDodge=ref("TutorialSoldier"), PickItemTut=ref("PickupTutorialGun"),
                             OnFinishLookAroundTrigger=[call("GUIManager", "ShowGunInfo", component=TUTOR)])]
    timer(m, "TutStart", 1.0, [call("GUIManager", "ShowMovePadJumpFire", component=TUTOR),
                               call("GUIManager", "ShowMoveForwardTutorial", component=TUTOR)],
          paused=False, real_time=True)
    trigger_box(m, "TutLookTrigger", -31.0, [call("GUIManager", "ShowSwipeTutorial", component=TUTOR)])
    # Once the player has looked around, the lesson goes on step by step: a shot, and a moment later
    # (the shot on its way) time stops for the dodge; a second shot and dodge; the pick-up; the
    # lock-on once the gun is in hand.
    m.hud_components[0]["fields"]["OnFinishLookAroundTrigger"] += [call("GUIManager", "AIShot", component=TUTOR),
                                                                   call("TutDodge1", "SetUnpause")]
    timer(m, "TutDodge1", 0.3, [call("GUIManager", "ShowDodgeTutorial", component=TUTOR), call("TutShot2", "SetUnpause")])
    timer(m, "TutShot2", 3.0, [call("GUIManager", "AIShot", component=TUTOR), call("TutDodge2", "SetUnpause")],
          real_time=True)
    timer(m, "TutDodge2", 0.3, [call("GUIManager", "ShowDodgeTutorial", component=TUTOR), call("TutPick", "SetUnpause")])
    timer(m, "TutPick", 2.0, [call("GUIManager", "ShowPickUpGunTutorial", component=TUTOR)], real_time=True)


def c1l2_tutorial(m):
    """The second mission's tutorial ("C1L2_INGAME"): the lock-on step when the first room's
    soldier comes, the dodge step at the door to the second room."""
    m.objects.append(obj("TutorialManager", components=[comp("C1L2TutorialManager")]))
    trigger_box(m, "TutLockTrigger", -30.0, [call("TutorialManager", "ShowLockTutorial")])
    trigger_box(m, "TutDodgeTrigger", -14.0, [call("TutorialManager", "ShowDodgeTutorial")])


TUTORIALS = {(0, 0): c1l1_tutorial, (0, 1): c1l2_tutorial}

# The ravine of the zip-line mission: between the second room and the last (z from, z to).
RAVINE = (9.0, 15.0)


def boomerang_feature(m):
    """A boomerang lies beside the start."""
    x, y, z = m.player_at
    m.boomerang([x + 2.5, 0.3, z + 1.5])


# The time limit of the zip-line mission: about six times what its three fights and its ride take
# (the clock runs in real time, also while the world is slowed, and holds while the game is).
TIMED_MISSION_SECONDS = 180


def timed_feature(m):
    """The mission clock."""
    m.time_limit(TIMED_MISSION_SECONDS)


# Missions of the first chapter that carry more than their compound: (chapter, index) -> a change
# of the built mission, and the ones whose compound has the ravine with its zip line.
FEATURES = {(0, 4): boomerang_feature, (0, 6): timed_feature}
ZIP_LINE_MISSIONS = {(0, 6)}


def read_table(assets, name):
    with open(assets / "Resources" / "Config" / f"{name}.json", encoding="utf-8") as f:
        return json.load(f)


PROTECTED = set()


def missions(assets):
    other = read_table(assets, "Other")
    PROTECTED.clear()
    PROTECTED.update(n.upper() for n in other.get("StoryMissionProtectWeapon", []))
    PROTECTED.update(n.upper() for n in other.get("FarmMissionProtectWeapon", []))
    chapters = read_table(assets, "Chapter")
    farm = read_table(assets, "FarmMission")
    weekly = read_table(assets, "WeeklyEvent")
    challenge = read_table(assets, "WiningChallenge")
    out = {}
    for c, chapter in enumerate(chapters):
        rows = chapter.get("ListMission", [])
        for i, row in enumerate(rows):
            name = row["SceneName"]
            out[name] = (story_boss(name, c, row) if i == len(rows) - 1 else
                         story_mission(name, c, i, row, ravine=(c, i) in ZIP_LINE_MISSIONS))
            if (c, i) in TUTORIALS:
                TUTORIALS[(c, i)](out[name])
            if (c, i) in FEATURES:
                FEATURES[(c, i)](out[name])
    for i, row in enumerate(farm):
        out.setdefault(row["SceneName"], farm_mission(row["SceneName"], i, row))
    for row in weekly:
        for name in row.get("ListSceneName", []):
            out.setdefault(name, weekly_mission(name, row["EventType"]))
    for i, row in enumerate(challenge):
        out.setdefault(row["SceneName"], challenge_mission(row["SceneName"], i, row))
    for boss in other.get("Bosses", []):
        name = boss["SceneName"]
        out.setdefault(name, boss_fight(name))
    if other.get("EndlessSceneName"):
        out.setdefault(other["EndlessSceneName"], endless_mission(other["EndlessSceneName"]))
    for name, m in base_layouts(assets).items():
        out.setdefault(name, m)
    return out


FIXED_SCENES = ["LoginScene", "MainSceneVersion2", "Sample"]


def render(data):
    return json.dumps(data, indent=1, ensure_ascii=False) + "\n"


def outputs(assets):
    files = {}
    built = missions(assets)
    for name, m in built.items():
        files[f"{name}.json"] = render(m.build())
    files["BuildSettings.json"] = json.dumps({"scenes": FIXED_SCENES + list(built)}) + "\n"
    return files


def main():
    parser = cli_args.Parser("scenegen", description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=str(Path(__file__).resolve().parents[2] / "assets"))
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    args = parser.parse_args()
    assets = Path(args.assets)
    scenes = assets / "Scenes"
    files = outputs(assets)
    if args.check:
        stale = []
        for name, text in files.items():
            path = scenes / name
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(name)
        if stale:
            print(f"scenegen: {len(stale)} scene file(s) differ from the generator: {', '.join(stale[:10])}"
                  f"{' ...' if len(stale) > 10 else ''}; run tools/scenegen/scenegen.py", file=sys.stderr)
            return 1
        print(f"scenegen: {len(files)} files match")
        return 0
    for name, text in files.items():
        (scenes / name).write_text(text, encoding="utf-8")
    print(f"scenegen: wrote {len(files)} files to {scenes}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
