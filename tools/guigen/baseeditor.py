#!/usr/bin/env python3
"""Writes the widget templates of the base editor under assets/Resources/GUI.

  GUI/Containers/GUIContainerBase       the editor of the menu's centre panel
  GUI/Screens/GUIScreenMain/ContainerBase  the older builder popup
  GUI/Popup/PopupBSNUnlock, PopupSoldierUpgrade, PopupMapChange, PopupUnlockLayout
  GUI/BaseEditor/BaseEditorAtlas        the sprites they name

Usage: baseeditor.py --assets assets [--check]   (--check: exit 1 when a written file would change)

Coordinates are those of the menu's UI root (1280 x 720 around the centre). The wave templates
hold ten slot positions in two rows of five; a wave page copy sits at (-161, -22) in its layout
page, so the positions are laid out around (161, 22).
"""
import argparse
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "cli"))
import cli_args  # noqa: E402

ATLAS = "GUI/BaseEditor/BaseEditorAtlas"
UNITS = ["Zombie", "Boomer", "ZombieDog", "ShotGun", "RiotShield", "Juggernaut"]
LAYOUTS = 3


# ---------------------------------------------------------------- building blocks

def obj(name, pos=None, comps=None, children=None, active=True, scale=None):
    o = {"name": name}
    if pos is not None:
        o["position"] = [pos[0], pos[1], 0]
    if scale is not None:
        o["scale"] = list(scale)
    if not active:
        o["active"] = False
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(kind, fields=None, enabled=True):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def sprite(name, w, h, depth, alpha=None, color=None):
    f = {"atlas": ATLAS, "spriteName": name, "width": w, "height": h, "depth": depth}
    if color is not None:
        f["color"] = color
    elif alpha is not None:
        f["color"] = [1, 1, 1, alpha]
    return comp("UISprite", f)


def label(text, depth, size=20, w=240, h=30, key=None):
    comps = [comp("UILabel", {"text": text, "fontSize": size, "width": w, "height": h, "depth": depth})]
    if key:
        comps.append(comp("UILocalize", {"key": key}))
    return comps


def ref(path):
    return {"ref": path}


def button(name, pos, target, component, method, sprite_name="button", w=160, h=56, depth=20, text=None,
           key=None, children=None, active=True, extra=None):
    comps = [sprite(sprite_name, w, h, depth), comp("UITouchCollider"),
             comp("UIButton", {"onClick": [{"target": ref(target), "method": method, "component": component}]})]
    if extra:
        comps += extra
    kids = list(children or [])
    if text is not None or key:
        kids.insert(0, obj("Label", comps=label(text or "", depth + 1, 18, w - 10, h - 10, key)))
    return obj(name, pos, comps, kids, active)


def panel_frame(w, h, depth=1):
    return obj("Frame", comps=[sprite("frame", w, h, depth)])


def dim():
    return obj("Dim", comps=[comp("UISprite", {"atlas": "GUI/Samples/SampleAtlas", "spriteName": "dim",
                                               "width": 1600, "height": 900, "depth": 0,
                                               "color": [0, 0, 0, 0.6]}),
                             comp("UITouchCollider")])


def slot_position(s):
    x = 161 - 200 + 100 * (s % 5)
    y = 22 + (60 if s < 5 else -60)
    return [x, y]


# ---------------------------------------------------------------- the soldier icon and the slot

def soldier_icon(root):
    icon = f"{root}/SoldierIcon"
    return obj("SoldierIcon", [0, 0], [
        sprite("icon_frame", 80, 80, 30),
        comp("UITouchCollider"),
        comp("UIDragDropItem", {"cloneOnDrag": True}),
        comp("SoldierDragIcon", {
            "_sprSelect": ref(f"{icon}/Select"), "_sprOverload": ref(f"{icon}/Full"),
            "_sprLocked": ref(f"{icon}/Locked"), "_sprIcon": ref(f"{icon}/Picture"),
            "_lbTypeCount": ref(f"{icon}/Count"), "BtnSwap": ref(f"{icon}/BtnSwap"),
            "BtnDel": ref(f"{icon}/BtnDel"), "BtnBgr": ref(f"{icon}/BtnBgr"),
            "SwapEffect": ref(f"{icon}/SwapEffect")}),
        comp("TweenScale", {"from": [1, 1, 1], "to": [1.12, 1.12, 1], "duration": 0.4, "style": 2}, enabled=False),
    ], [
        obj("Picture", comps=[sprite("inven_Zombie", 70, 70, 31)]),
        obj("Select", comps=[sprite("icon_select", 88, 88, 32, alpha=0)]),
        obj("Full", comps=[sprite("icon_full", 80, 80, 33, alpha=0)]),
        obj("Locked", comps=[sprite("lock", 36, 36, 34, alpha=0)]),
        obj("Count", [0, -52], label("", 35, 16, 80, 22) + [
            comp("TweenColor", {"from": [1, 1, 1, 1], "to": [1, 0, 0, 1], "duration": 0.3, "style": 2},
                 enabled=False)]),
        obj("BtnBgr", [0, 62], [sprite("panel", 130, 60, 36)], active=False),
        button("BtnDel", [-32, 62], icon, "SoldierDragIcon", "OnDelete", "btn_delete", 50, 50, 37, active=False,
               extra=[comp("TweenPosition", {"from": [0, 40, 0], "to": [-32, 62, 0], "duration": 0.15})]),
        button("BtnSwap", [32, 62], icon, "SoldierDragIcon", "OnSwap", "btn_swap", 50, 50, 37, active=False,
               extra=[comp("TweenPosition", {"from": [0, 40, 0], "to": [32, 62, 0], "duration": 0.15})]),
        obj("SwapEffect", comps=[comp("ParticleSystem")], active=False),
    ])


def slot_object(with_component=True):
    comps = [sprite("slot", 84, 84, 20), comp("UITouchCollider"), comp("UIDragDropContainer")]
    if with_component:
        comps.append(comp("BaseSpawnPoint"))
    return obj("Slot", comps=comps)


# ---------------------------------------------------------------- the editor container

def inventory_panel(root, localized):
    return obj("InforPanel", [470, -20], None, [
        panel_frame(300, 380),
        obj("Name", [0, 150], label("", 3, 24, 280)),
        obj("Level", [0, 110], label("", 3, 20, 280)),
        obj("HealthIcon", [-110, 60], [sprite("heath_icon", 28, 28, 3)]),
        obj("Health", [20, 60], label("", 3, 20, 200)),
        obj("SpeedIcon", [-110, 20], [sprite("speed_icon", 28, 28, 3)]),
        obj("Speed", [20, 20], label("", 3, 20, 200)),
        obj("AttackIcon", [-110, -20], [sprite("attack_speed_icon", 34, 16, 3)]),
        obj("Attack", [20, -20], label("", 3, 20, 200)),
        button("BtnUnlock", [0, -120], root, component_of(root), "OnSoldierUnlockBtnClick", "btn_ok", 200, 64, 4,
               active=False, children=[obj("Price", [0, -14], label("", 6, 18, 180, 24))],
               key="BSN_Btn_Unlock" if localized else None, text=None if localized else ""),
        button("BtnUpgrade", [0, -120], root, component_of(root), "OnUpgradeBtnClick", "btn_ok", 200, 64, 4,
               active=False, children=[obj("Price", [0, -14], label("", 6, 18, 180, 24))],
               key="BSN_Btn_Upgrade" if localized else None, text=None if localized else ""),
    ], active=False)


def component_of(root):
    return "GUIContainerBase" if root == "GUIContainerBase" else "PopupBuilderInfo"


def wave_templates(root, with_slots):
    waves = []
    for l in range(LAYOUTS):
        positions = []
        for s in range(10):
            kids = [slot_object()] if with_slots else None
            positions.append(obj(f"P{s}", slot_position(s), children=kids))
        waves.append(obj(f"Layout{l + 1}", children=positions))
    return obj("SampleWaves", children=waves)


def view_fields(root):
    """The fields both editor views name alike: pages, inventory and information panel."""
    return {
        "_rootIcon": ref(f"{root}/Inventory/Icons"),
        "_SampleWaves": ref(f"{root}/Map/SampleWaves"),
        "_rootLayout": ref(f"{root}/Map/Layouts"),
        "_lbWave": ref(f"{root}/Map/WaveTitle"),
        "_InforPanel": ref(f"{root}/InforPanel"),
        "_BtnUpgrade": ref(f"{root}/InforPanel/BtnUpgrade"),
        "_BtnUnlockSoldier": ref(f"{root}/InforPanel/BtnUnlock"),
        "_lbInventory": ref(f"{root}/Inventory/Title"),
        "_lbMobName": ref(f"{root}/InforPanel/Name"),
        "_lbMobLvl": ref(f"{root}/InforPanel/Level"),
        "_lbMobHealth": ref(f"{root}/InforPanel/Health"),
        "_lbMobSpeed": ref(f"{root}/InforPanel/Speed"),
        "_lbMobAtkSpeed": ref(f"{root}/InforPanel/Attack"),
        "_lbMobUpgrade": ref(f"{root}/InforPanel/BtnUpgrade/Price"),
        "_lbMobUnlock": ref(f"{root}/InforPanel/BtnUnlock/Price"),
    }


def container():
    root = "GUIContainerBase"
    c = "GUIContainerBase"
    t = f"{root}/Templates"
    fields = dict(view_fields(root), **{
        "_lbTitle": ref(f"{root}/Title"),
        "_prefabIcon": ref(f"{t}/SoldierIcon"),
        "_lbMaxSoldier": ref(f"{root}/Map/MaxSoldier"),
        "_sprHealth": ref(f"{root}/InforPanel/HealthIcon"),
        "_sprAttackSpeed": ref(f"{root}/InforPanel/AttackIcon"),
        "_lb_UsedGold": ref(f"{root}/Buttons/UsedGold"),
        "_Spr_UsedGold": ref(f"{root}/Buttons/UsedGoldIcon"),
        "_lb_AttackFee": ref(f"{root}/Buttons/BtnAttack/Fee"),
        "sprNotice": ref(f"{root}/Buttons/BtnRevenge/Notice"),
        "SprOverloadSample": ref(f"{t}/Overload"),
        "SpawnPointSwapBtn": ref(f"{t}/SlotButton"),
        "NextWaveBtn": ref(f"{root}/Map/BtnNextWave"),
        "UnlockWaveBtn": ref(f"{root}/Map/BtnUnlockWave"),
        "PrevWaveBtn": ref(f"{root}/Map/BtnPrevWave"),
        "BSPSwapEff": ref(f"{t}/SwapHighlight"),
        "BSPLockSpr": ref(f"{t}/LockSpr"),
        "BSPBgrSpr": ref(f"{t}/SlotBgr"),
        "BSP": ref(f"{t}/Slot"),
        "_TweenMap": ref(f"{root}/Map"),
        "_TweenInven": ref(f"{root}/Inventory"),
        "_TweenBtn": ref(f"{root}/Buttons"),
        "BtnTestMap": ref(f"{root}/Buttons/BtnTestMap"),
        "NextWaveAnim": ref(f"{root}/Map/BtnNextWave/Hint"),
    })

    def slide(name, pos, frm, kids):
        return obj(name, pos, [comp("TweenPosition", {"from": [frm[0], frm[1], 0], "to": [pos[0], pos[1], 0],
                                                       "duration": 0.3})], kids)

    return {"prefab": obj(root, comps=[comp(c, fields)], children=[
        obj("Title", [0, 255], label("", 2, 28, 500, 40)),
        slide("Map", [0, 40], [0, 400], [
            obj("Layouts", children=[obj(f"Layout{l + 1}") for l in range(LAYOUTS)]),
            wave_templates(root, with_slots=False),
            obj("WaveTitle", [0, 150], label("", 2, 22, 300)),
            obj("MaxSoldier", [230, 150], label("", 2, 22, 120) + [
                comp("TweenColor", {"from": [1, 1, 1, 1], "to": [1, 0, 0, 1], "duration": 0.5, "style": 2},
                     enabled=False)]),
            button("BtnPrevWave", [-330, -20], root, c, "OnPrevWaveBtnClick", "btn_prev", 70, 70, 22),
            button("BtnNextWave", [330, -20], root, c, "OnNextWaveBtnClick", "btn_next", 70, 70, 22,
                   children=[obj("Hint", [0, 50], [sprite("hint_arrow", 30, 30, 24)])]),
            button("BtnUnlockWave", [330, -20], root, c, "OnUnlockWaveBtnClick", "btn_add", 70, 70, 22,
                   active=False),
        ]),
        slide("Inventory", [-100, -250], [-100, -500], [
            obj("Title", [-420, 0], label("", 2, 20, 160)),
            obj("Icons", [-250, 0], [comp("UIGrid", {"cellWidth": 100, "cellHeight": 100, "pivot": 3})]),
        ]),
        inventory_panel(root, True),
        slide("Buttons", [-520, 0], [-800, 0], [
            button("BtnSave", [0, 150], root, c, "OnSaveMapBtnClick", key="BASE_Btn_Save"),
            button("BtnAttack", [0, 70], root, c, "OnAttackBtnClick", key="BASE_Btn_Attack",
                   children=[obj("Fee", [20, -20], label("", 22, 16, 100, 20)),
                             obj("FeeIcon", [-30, -20], [sprite("gold_icon", 20, 20, 22)])]),
            button("BtnRevenge", [0, -10], root, c, "OnRevengeBtnClick", key="BASE_Btn_Revenge",
                   children=[obj("Notice", [70, 20], [sprite("notice", 24, 24, 23, alpha=0)])]),
            button("BtnChangeMap", [0, -90], root, c, "OnChangeMapBtnClick", key="BASE_Btn_ChangeMap"),
            button("BtnTestMap", [0, -170], root, c, "OnTestMapBtnClick", text="TEST"),
            obj("UsedGold", [0, -230], label("", 2, 16, 120, 20), active=False),
            obj("UsedGoldIcon", [-70, -230], [sprite("gold_icon", 20, 20, 2)], active=False),
        ]),
        obj("DragRoot", comps=[comp("UIDragDropRoot")]),
        obj("Templates", active=False, children=[
            soldier_icon(t),
            slot_object(),
            obj("LockSpr", comps=[sprite("lock", 40, 40, 26)]),
            obj("SlotBgr", comps=[sprite("slot_bgr", 92, 92, 19)]),
            obj("SwapHighlight", comps=[sprite("swap_highlight", 96, 96, 25)]),
            obj("Overload", comps=[sprite("overload", 84, 84, 27, alpha=0)]),
            button("SlotButton", [0, 45], root, c, "OnBaseSpawnPointBtnClick", "btn_add", 50, 50, 40),
        ]),
    ])}


# ---------------------------------------------------------------- the older builder popup

def builder():
    root = "ContainerBase"
    c = "PopupBuilderInfo"
    fields = dict(view_fields(root), **{
        "ResetOnBegin": True,
        "_lbTitle": ref(f"{root}/Title"),
        "_prefabIcon": ref(f"{root}/Templates/SoldierIcon"),
        "_lb_UsedGold": ref(f"{root}/UsedGold"),
        "_Spr_UsedGold": ref(f"{root}/UsedGoldIcon"),
    })
    return {"prefab": obj(root, comps=[comp("UIPanel", {"depth": 10}), comp(c, fields)], children=[
        dim(),
        obj("Title", [0, 255], label("", 2, 28, 500, 40)),
        obj("Map", [0, 40], children=[
            obj("Layouts", children=[obj(f"Layout{l + 1}") for l in range(LAYOUTS)]),
            wave_templates(root, with_slots=True),
            obj("WaveTitle", [0, 150], label("", 2, 22, 300)),
            button("BtnPrevWave", [-330, -20], root, c, "OnPrevWaveBtnClick", "btn_prev", 70, 70, 22),
            button("BtnNextWave", [330, -20], root, c, "OnNextWaveBtnClick", "btn_next", 70, 70, 22),
        ]),
        obj("Inventory", [-100, -250], children=[
            obj("Title", [-420, 0], label("", 2, 20, 160)),
            obj("Icons", [-250, 0], [comp("UIGrid", {"cellWidth": 100, "cellHeight": 100, "pivot": 3})]),
        ]),
        inventory_panel(root, False),
        obj("Buttons", [-520, 0], children=[
            button("BtnSave", [0, 150], root, c, "OnSaveMapBtnClick", text="SAVE"),
            button("BtnChangeMap", [0, 70], root, c, "OnChangeMapBtnClick", text="CHANGE MAP"),
            button("BtnGold", [0, -10], root, c, "OnGoldPurchaseBtnClick", text="GOLD"),
            button("BtnClose", [0, -90], root, c, "OnBackBtnClick", text="CLOSE"),
        ]),
        obj("UsedGold", [-520, -230], label("", 2, 16, 120, 20), active=False),
        obj("UsedGoldIcon", [-590, -230], [sprite("gold_icon", 20, 20, 2)], active=False),
        obj("Templates", active=False, children=[soldier_icon(f"{root}/Templates")]),
    ])}


# ---------------------------------------------------------------- popups

def popup(name, fields, children, w=600, h=400):
    return {"prefab": obj(name, comps=[comp("UIPanel", {"depth": 10}), comp(name, dict({"ResetOnBegin": True}, **fields)),
                                       comp("TweenScale", {"from": [0.8, 0.8, 1], "to": [1, 1, 1], "duration": 0.2,
                                                            "method": 2})],
                          children=[dim(), panel_frame(w, h)] + children)}


def buy_buttons(n, y, method, key):
    """The purchase popups' two buttons: buy (with its gold cost) and cancel."""
    return [
        button(f"Btn{method.replace('OnClickBtn', '')}", [-120, y], n, n, method, "btn_ok", 220, 72, 4, key=key,
               children=[obj("Cost", [0, -20], label("", 6, 18, 200, 24)),
                         obj("GoldIcon", [-70, -20], [sprite("gold_icon", 20, 20, 6)])]),
        button("BtnCancel", [120, y], n, n, "OnClickBtnCancel", "btn_ok", 220, 72, 4, key="BSN_Btn_Cancel"),
    ]


def unlock_popup():
    n = "PopupBSNUnlock"
    return popup(n, {"_lbTitle": ref(f"{n}/Title"), "_lbMessage": ref(f"{n}/Message"), "_lbCost": ref(f"{n}/BtnUnlock/Cost"),
                     "_btnUnlock": ref(f"{n}/BtnUnlock")}, [
        obj("Title", [0, 150], label("", 3, 26, 540, 36)),
        obj("Message", [0, 40], label("", 3, 20, 540, 120)),
    ] + buy_buttons(n, -130, "OnClickBtnUnlock", "BSN_Btn_Unlock"))


def upgrade_popup():
    n = "PopupSoldierUpgrade"

    def column(side, x):
        return obj(side, [x, 0], children=[
            obj("Medal", [0, 100], [sprite("medal_lv1", 48, 48, 3)]),
            obj("Level", [0, 60], label("", 3, 20, 200)),
            obj("HealthIcon", [-80, 20], [sprite("heath_icon", 28, 28, 3)]),
            obj("Health", [20, 20], label("", 3, 20, 160)),
            obj("Speed", [20, -20], label("", 3, 20, 160)),
            obj("FireIcon", [-80, -60], [sprite("attack_speed_icon", 28, 13, 3)]),
            obj("Attack", [20, -60], label("", 3, 20, 160)),
        ])

    fields = {"_lbTitle": ref(f"{n}/Title"), "_lbCost": ref(f"{n}/BtnUp/Cost"), "_sprIcon": ref(f"{n}/Icon"),
              "_btnUp": ref(f"{n}/BtnUp")}
    for side, key in (("Left", "Left"), ("Right", "Right")):
        p = f"{n}/{side}"
        fields.update({f"_Spr{key}Medal": ref(f"{p}/Medal"), f"_spr{key}Health": ref(f"{p}/HealthIcon"),
                       f"_spr{key}Fire": ref(f"{p}/FireIcon"), f"_lb{key}Lvl": ref(f"{p}/Level"),
                       f"_lb{key}Health": ref(f"{p}/Health"), f"_lb{key}Speed": ref(f"{p}/Speed"),
                       f"_lb{key}AtkSpeed": ref(f"{p}/Attack")})
    return popup(n, fields, [
        obj("Title", [0, 170], label("", 3, 26, 540, 36)),
        obj("Icon", [0, 110], [sprite("inven_Zombie", 70, 70, 3)]),
        column("Left", -150), column("Right", 150),
    ] + buy_buttons(n, -150, "OnClickBtnUp", "BSN_Btn_Upgrade"), 640, 440)


def map_change_popup():
    n = "PopupMapChange"
    icons = []
    for l in range(LAYOUTS):
        p = f"{n}/Layouts/Layout{l + 1}"
        icons.append(obj(f"Layout{l + 1}", [-180 + 180 * l, 20], [
            sprite(f"map_{l + 1}", 150, 150, 3), comp("UITouchCollider"),
            comp("BSNLayoutIcon", {"_LayoutName": ref(f"{p}/Name"), "SelectEffect": ref(f"{p}/Select"),
                                   "_lockSpr": ref(f"{p}/Lock")})], [
            obj("Name", [0, -95], label("", 4, 18, 160)),
            obj("Select", comps=[sprite("icon_select", 160, 160, 4)], active=False),
            obj("Lock", comps=[sprite("lock", 48, 48, 5)]),
        ]))
    return popup(n, {"_rootLayout": ref(f"{n}/Layouts")}, [
        obj("Title", [0, 170], label("", 3, 26, 540, 36, key="BSN_ChangeLayout_Title")),
        obj("Layouts", children=icons),
        button("BtnChange", [-120, -160], n, n, "OnClick_BtnChange", "btn_ok", 220, 72, 4, key="BSN_Btn_Change"),
        button("BtnCancel", [120, -160], n, n, "OnCancelButtonClick", "btn_ok", 220, 72, 4, key="BSN_Btn_Cancel"),
    ], 640, 440)


def unlock_layout_popup():
    n = "PopupUnlockLayout"
    return popup(n, {"_lbTitle": ref(f"{n}/Title"), "_lbDes": ref(f"{n}/Name"), "_lbDes2": ref(f"{n}/FreeSlots"),
                     "_lbCost": ref(f"{n}/BtnUnlock/Cost"), "_sprLayout": ref(f"{n}/Picture")}, [
        obj("Title", [0, 160], label("", 3, 26, 540, 36)),
        obj("Picture", [-150, 30], [sprite("map_1", 180, 180, 3)]),
        obj("Name", [120, 60], label("", 3, 22, 260)),
        obj("FreeSlots", [120, 10], label("", 3, 18, 260, 60)),
    ] + buy_buttons(n, -140, "OnClickBtnUnlock", "BSN_Btn_Unlock"))


def atlas():
    names = set()

    def collect(o):
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c["type"] == "UISprite" and f.get("atlas") == ATLAS:
                names.add(f["spriteName"])
        for ch in o.get("children", []):
            collect(ch)

    for t in (container(), builder(), unlock_popup(), upgrade_popup(), map_change_popup(), unlock_layout_popup()):
        collect(t["prefab"])
    # Named by the code.
    names |= {f"inven_{u}" for u in UNITS}
    names |= {"heath_icon", "icon_bullet_bar", "icon_bullet_shotgun", "attack_speed_icon"}
    names |= {f"medal_lv{i}" for i in range(1, 7)} | {f"map_{l + 1}" for l in range(LAYOUTS)}
    bordered = {"frame", "panel", "button", "btn_ok"}
    sprites = []
    for n in sorted(names):
        s = {"name": n, "width": 64, "height": 64}
        if n in bordered:
            s["border"] = [20, 20, 20, 20]
        sprites.append(s)
    return {"sprites": sprites}


FILES = {
    "Resources/GUI/Containers/GUIContainerBase.json": container,
    "Resources/GUI/Screens/GUIScreenMain/ContainerBase.json": builder,
    "Resources/GUI/Popup/PopupBSNUnlock.json": unlock_popup,
    "Resources/GUI/Popup/PopupSoldierUpgrade.json": upgrade_popup,
    "Resources/GUI/Popup/PopupMapChange.json": map_change_popup,
    "Resources/GUI/Popup/PopupUnlockLayout.json": unlock_layout_popup,
    "Resources/GUI/BaseEditor/BaseEditorAtlas.json": atlas,
}


def main():
    ap = cli_args.Parser("baseeditor", description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", required=True, type=Path)
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    stale = []
    for rel, make in FILES.items():
        path = a.assets / rel
        text = json.dumps(make(), indent=1, ensure_ascii=False) + "\n"
        if a.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(rel)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    if stale:
        print("stale:", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
