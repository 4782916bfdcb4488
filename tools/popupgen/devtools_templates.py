#!/usr/bin/env python3
"""Writes the developer tools' templates: the cheat console, the level menu, the profiling panel,
the frame counter and the test turret (assets/Resources/Prefabs/DevTools/*.json and
assets/Resources/Prefabs/Popup/MenuInGamePopup.json), and the pickups of the jetpack and the hook
(assets/Resources/Prefabs/Pickable/DropJetPack.json, DropHooker.json).

  tools/popupgen/devtools_templates.py --assets assets [--check]

--check tells whether the checked-in files are the generator's (status 1 when not)."""
import os
import sys

import popupgen_io

SAMPLE = "GUI/Samples/SampleAtlas"
LEVEL_BUTTONS = 28


def node(name, pos=None, comps=None, children=None, active=True):
    o = {"name": name}
    if pos is not None:
        o["position"] = list(pos)
    if not active:
        o["active"] = False
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def label(name, pos, text="", size=22, w=300, h=32, depth=4):
    return node(name, pos, [{"type": "UILabel", "fields": {"text": text, "fontSize": size, "width": w, "height": h,
                                                           "depth": depth}}])


def panel_sprite(name, pos, w, h, depth, children=None, active=True):
    return node(name, pos, [{"type": "UISprite", "fields": {"atlas": SAMPLE, "spriteName": "frame", "width": w,
                                                            "height": h, "depth": depth, "type": 1}}],
                children, active)


def button(name, pos, root, cls, method, text, w=160, h=56, depth=5):
    return node(name, pos, [
        {"type": "UISprite", "fields": {"atlas": SAMPLE, "spriteName": "btn_ok", "width": w, "height": h,
                                        "depth": depth, "type": 1}},
        {"type": "UITouchCollider"},
        {"type": "UIButton", "fields": {"onClick": [{"target": {"ref": root}, "component": cls,
                                                     "method": method}]}}],
        [label("Label", [0, 0, 0], text, 20, w - 12, h - 12, depth + 1)])


def prefab(root, comps, children):
    return {"prefab": {"name": root, "components": comps, "children": children}}


def cheat_console():
    r, cls = "CheatConsole", "TavikCheatConsole"
    console = panel_sprite("Console", [0, 200, 0], 900, 200, 1, [
        node("Input", [-90, 20, 0], [
            {"type": "UISprite", "fields": {"atlas": SAMPLE, "spriteName": "frame", "width": 640, "height": 56,
                                            "depth": 2, "type": 1}},
            {"type": "UITouchCollider"},
            {"type": "UIInput", "fields": {"label": {"ref": r + "/Console/Input/Label"}, "defaultText": "command",
                                           "onSubmit": [{"target": {"ref": r}, "component": cls,
                                                         "method": "OnSubmitClick"}]}}],
            [label("Label", [0, 0, 0], "", 24, 620, 44, 3)]),
        button("Submit", [330, 20, 0], r, cls, "OnSubmitClick", "Submit"),
        label("Help", [0, -50, 0], "godmode on|off   gun KIND [ROUNDS]   ammo N   grenade N", 18, 860, 28, 3),
    ], active=False)
    return prefab(r, [
        {"type": "UIPanel", "fields": {"depth": 60}},
        {"type": cls, "fields": {"ConsoleObject": {"ref": r + "/Console"},
                                 "InputConsole": {"ref": r + "/Console/Input"}}}], [
        button("CheatBtn", [-560, 320, 0], r, cls, "OnCheatBtnClick", "Console", 140, 48),
        button("PauseBtn", [-400, 320, 0], r, cls, "OnPauseBtnClick", "Pause", 140, 48),
        console,
    ])


def level_menu():
    r, cls = "MenuInGamePopup", "MenuInGamePopup"
    kids = [panel_sprite("Frame", [0, 0, 0], 1160, 640, 0)]
    for k in range(1, LEVEL_BUTTONS + 1):
        col, row = (k - 1) % 7, (k - 1) // 7
        kids.append(button("Level%d" % k, [-480 + col * 160, 230 - row * 100, 0], r, cls, "OnSelectLevel%d" % k,
                           str(k), 140, 72))
    kids.append(button("Kill", [-160, -250, 0], r, cls, "OnResetClick", "Kill", 200, 64))
    kids.append(button("Close", [160, -250, 0], r, cls, "OnCloseClick", "Close", 200, 64))
    return prefab(r, [{"type": "UIPanel", "fields": {"depth": 10}}, {"type": cls}], kids)


def profiling():
    r, cls = "ProfilingIngame", "ProfilingIngame"
    rows = [("Incr", "IncrSleepMs", "+1 ms"), ("Decr", "DecrSleepMs", "-1 ms"),
            ("ShaderLow", "SetShaderLowQuanlity", "Low"), ("ShaderHigh", "SetShaderHighQuanlity", "High"),
            ("HideGUI", "HideGUI", "Hide HUD"), ("FrameCap", "FrameCap", "Cap 30"),
            ("ReduceResolution", "ReduceResolution", "Half res"), ("FullResolution", "FullResolution", "Full res"),
            ("AA", "SetAA", "AA")]
    kids = [label("SleepMsCount", [-560, 300, 0], "0", 24, 120, 36, 6)]
    for i, (name, method, text) in enumerate(rows):
        kids.append(button(name, [-560, 240 - i * 64, 0], r, cls, method, text, 150, 52))
    return prefab(r, [{"type": "UIPanel", "fields": {"depth": 61}},
                      {"type": cls, "fields": {"SleepMsCountLabel": {"ref": r + "/SleepMsCount"}}}], kids)


def fps_counter():
    r = "FPSCounter"
    return prefab(r, [{"type": "UIPanel", "fields": {"depth": 62}},
                      {"type": "TavikFPSCounter", "fields": {"m_GuiText": {"ref": r + "/Label"}}}],
                  [label("Label", [560, 330, 0], "", 22, 160, 32, 1)])


def test_machine():
    r = "TestMachine"
    return prefab(r, [{"type": "TestMachine", "fields": {"NongObj": {"ref": r + "/Nong"}}}],
                  [node("Base", [0, 0.5, 0], [{"type": "MeshRenderer"}]),
                   node("Nong", [0, 1.2, 0.4], [{"type": "MeshRenderer"}])])


def pickup(name, weapon_name, weapon_mode):
    return prefab(name, [
        {"type": "PickableItem", "fields": {"WeaponName": weapon_name, "WeaponMode": weapon_mode, "Ammo": 1}},
        {"type": "Rigidbody", "fields": {"isKinematic": True}},
        {"type": "BoxCollider", "fields": {"size": [0.3, 0.3, 0.8], "isTrigger": True}}],
        [node("Model", None, [{"type": "MeshRenderer"}])])


def outputs(assets):
    prefabs = os.path.join(assets, "Resources", "Prefabs")
    return {
        os.path.join(prefabs, "DevTools", "CheatConsole.json"): cheat_console(),
        os.path.join(prefabs, "DevTools", "ProfilingIngame.json"): profiling(),
        os.path.join(prefabs, "DevTools", "FPSCounter.json"): fps_counter(),
        os.path.join(prefabs, "DevTools", "TestMachine.json"): test_machine(),
        os.path.join(prefabs, "Popup", "MenuInGamePopup.json"): level_menu(),
        # WeaponName JETPACK 19 and HOOKER 21, WeaponMode JETPACK 7 and HOOKER 13.
        os.path.join(prefabs, "Pickable", "DropJetPack.json"): pickup("DropJetPack", 19, 7),
        os.path.join(prefabs, "Pickable", "DropHooker.json"): pickup("DropHooker", 21, 13),
    }


if __name__ == "__main__":
    sys.exit(popupgen_io.run(outputs))
