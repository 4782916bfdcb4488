#!/usr/bin/env python3
"""Writes the economy's popup templates (assets/Resources/GUI/Popup/*.json): the energy popup, the
gem and gold shops with the gold tile and the bundle bought, the gem exchanges, the daily reward,
the after-win multiplier with its reward row, the level-up and video reward popups.

  tools/popupgen/economy_popups.py --assets assets [--check]

--check tells whether the checked-in files are the generator's (status 1 when not)."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli"))
import cli_args  # noqa: E402

SA = "GUI/Samples/SampleAtlas"
HA = "GUI/HUD/HUDAtlas"


def pos(p): return list(p) if p else [0, 0, 0]

def obj(name, p=None, comps=None, children=None, active=True):
    o = {"name": name}
    if p is not None: o["position"] = pos(p)
    if not active: o["active"] = False
    o["components"] = comps or []
    if children: o["children"] = children
    return o

def label(name, p, text="", size=24, w=300, h=36, depth=3, key=None, active=True):
    comps = [{"type": "UILabel", "fields": {"text": text, "fontSize": size, "width": w, "height": h, "depth": depth}}]
    if key: comps.append({"type": "UILocalize", "fields": {"key": key}})
    return obj(name, p, comps, active=active)

def sprite(name, p, spr, w, h, depth=2, atlas=SA, extra=None, children=None, active=True):
    f = {"atlas": atlas, "spriteName": spr, "width": w, "height": h, "depth": depth}
    comps = [{"type": "UISprite", "fields": f}] + (extra or [])
    return obj(name, p, comps, children, active)

def click(target, comp, method):
    return {"target": {"ref": target}, "component": comp, "method": method}

def button(name, p, target, comp, method, w=220, h=72, depth=3, text=None, key=None, children=None, enabled=True):
    coll = {"type": "UITouchCollider"}
    if not enabled: coll["enabled"] = False
    comps = [{"type": "UISprite", "fields": {"atlas": SA, "spriteName": "btn_ok", "width": w, "height": h, "depth": depth, "type": 1}},
             coll,
             {"type": "UIButton", "fields": {"pressedSprite": "btn_ok_pressed", "onClick": [click(target, comp, method)]}}]
    kids = list(children or [])
    if text is not None or key:
        kids.append(label("Label", (0, 0, 0), text or "", 26, w - 20, 40, depth + 1, key))
    return obj(name, p, comps, kids)

def dim():
    return obj("Dim", None, [{"type": "UISprite", "fields": {"atlas": SA, "spriteName": "dim", "width": 1600, "height": 900, "depth": 0, "color": [0, 0, 0, 0.6]}}, {"type": "UITouchCollider"}])

def frame(w, h):
    return obj("Frame", None, [{"type": "UISprite", "fields": {"atlas": SA, "spriteName": "frame", "width": w,
                                                              "height": h, "depth": 1, "type": 1}}])


def popup(name, cls, fields, children, depth=10, opening=True):
    comps = [{"type": "UIPanel", "fields": {"depth": depth}},
             {"type": cls, "fields": dict({"ResetOnBegin": True}, **fields)}]
    if opening:
        comps.append({"type": "TweenScale", "fields": {"from": [0.8, 0.8, 1], "to": [1, 1, 1], "duration": 0.2, "method": 2, "ignoreTimeScale": True}})
    return {"prefab": {"name": name, "components": comps, "children": children}}

def ref(p): return {"ref": p}

OUTPUTS = {}


def write(name, d):
    OUTPUTS[name] = d

# ---- PopupEnergy
N = "PopupEnergy"
write(N, popup(N, N, {
    "lblDescription": ref(N + "/Description"), "lblWait": ref(N + "/Wait"), "lblWait0": ref(N + "/Wait0"),
    "lblWait1": ref(N + "/Wait1"), "lblWatchVideo": ref(N + "/BtnWatchVideo/Label"),
    "lblFill0": ref(N + "/BtnFill/Label"), "lblFill1": ref(N + "/BtnFill/Price"),
    "btnFill": ref(N + "/BtnFill"), "btnWatchVideo": ref(N + "/BtnWatchVideo")}, [
    dim(), frame(640, 440),
    label("Title", (0, 175, 0), "", 32, 560, 40, 2, "EnergyTitle"),
    label("Description", (0, 115, 0), "", 22, 560, 60, 2),
    label("Wait", (0, 60, 0), "", 22, 560, 30, 2),
    label("Wait0", (0, 25, 0), "", 22, 560, 30, 2),
    label("Wait1", (0, -10, 0), "", 22, 560, 30, 2),
    button("BtnFill", (-140, -110, 0), N, N, "OnFillClick", 240, 90, 3, children=[
        label("Label", (0, 15, 0), "", 24, 220, 32, 4),
        sprite("GemIcon", (-40, -20, 0), "kim_cuong", 28, 32, 4, HA),
        label("Price", (20, -20, 0), "", 24, 120, 32, 4)]),
    button("BtnWatchVideo", (140, -110, 0), N, N, "OnWatchVideoClick", 240, 90, 3, text=""),
    button("BtnClose", (280, 180, 0), N, N, "OnCloseClick", 60, 60, 3, text="X"),
]))

# ---- PopupPurchase (the gem shop)
N = "PopupPurchase"
write(N, popup(N, N, {"btnWatchVideo": ref(N + "/BtnWatchVideo")}, [
    dim(), frame(600, 380),
    label("Title", (0, 140, 0), "", 32, 520, 40, 2, "GemShop_Title"),
    label("Description", (0, 60, 0), "", 22, 520, 60, 2, "GemShop_VideoDesc"),
    button("BtnWatchVideo", (0, -60, 0), N, N, "OnWatchVideoClick", 280, 80, 3, key="GemShop_WatchVideo"),
    button("BtnClose", (260, 150, 0), N, N, "OnCloseClick", 60, 60, 3, text="X"),
]))

# ---- PopupGoldPurchase (the gold shop)
N = "PopupGoldPurchase"
tile = "ItemTemplate"
write(N, popup(N, N, {"Grid": ref(N + "/Grid"), "itemTemplate": ref(N + "/" + tile)}, [
    dim(), frame(1000, 460),
    label("Title", (0, 190, 0), "", 32, 800, 40, 2, "GoldShop_Title"),
    obj("Grid", (-345, 40, 0), [{"type": "UIGrid", "fields": {"cellWidth": 230, "cellHeight": 260, "maxPerLine": 4}}]),
    obj(tile, (0, 0, 0), [
        {"type": "UISprite", "fields": {"atlas": SA, "spriteName": "btn_ok", "width": 210, "height": 240, "depth": 3, "type": 1}},
        {"type": "UITouchCollider"},
        {"type": "UIButton", "fields": {"pressedSprite": "btn_ok_pressed", "onClick": [click(N + "/" + tile, "GoldPurchaseItem", "OnClick")]}},
        {"type": "GoldPurchaseItem", "fields": {"sprIcon": ref(N + "/" + tile + "/Icon"), "lbPackName": ref(N + "/" + tile + "/PackName"),
                                                "lbGold": ref(N + "/" + tile + "/Gold"), "lbGem": ref(N + "/" + tile + "/Gem")}}],
        [label("PackName", (0, 95, 0), "", 22, 190, 30, 4),
         sprite("Icon", (0, 30, 0), "pakage_gold_1", 100, 80, 4),
         label("Gold", (0, -35, 0), "", 24, 190, 30, 4),
         sprite("GemIcon", (-40, -85, 0), "kim_cuong", 28, 32, 4, HA),
         label("Gem", (20, -85, 0), "", 24, 120, 30, 4)], active=False),
    button("BtnClose", (460, 190, 0), N, N, "OnBackBtnClick", 60, 60, 3, text="X"),
]))

# ---- PopupGoldPurchaseSuccess
N = "PopupGoldPurchaseSuccess"
write(N, popup(N, N, {"Title": ref(N + "/Title"), "AddGold": ref(N + "/AddGold"), "BundleIcon": ref(N + "/BundleIcon")}, [
    dim(), frame(560, 380),
    label("Title", (0, 140, 0), "", 32, 500, 40, 2),
    sprite("BundleIcon", (0, 40, 0), "pakage_gold_1", 140, 110, 2),
    label("AddGold", (0, -50, 0), "", 30, 300, 40, 2),
    button("BtnOK", (0, -130, 0), N, N, "OnBtnClick_OK", 220, 72, 3, key="OK"),
]))

# ---- PopupBuyGoldToUnlock
N = "PopupBuyGoldToUnlock"
write(N, popup(N, N, {"Title": ref(N + "/Title"), "DescLabel": ref(N + "/Desc"), "DescLabel2": ref(N + "/Desc2"),
                      "Lb_GoldNeed": ref(N + "/Gold"), "Lb_GemNeed": ref(N + "/Gem")}, [
    dim(), frame(600, 420),
    label("Title", (0, 160, 0), "", 32, 520, 40, 2),
    label("Desc", (0, 95, 0), "", 22, 520, 56, 2),
    label("Desc2", (0, 45, 0), "", 22, 520, 30, 2),
    sprite("GoldIcon", (-120, -10, 0), "Gold_icon", 40, 40, 2, HA),
    label("Gold", (-40, -10, 0), "", 26, 140, 34, 2),
    sprite("GemIcon", (60, -10, 0), "kim_cuong", 34, 38, 2, HA),
    label("Gem", (140, -10, 0), "", 26, 140, 34, 2),
    button("BtnYes", (-140, -130, 0), N, N, "OnClick_BtnYes", 220, 72, 3, key="YES"),
    button("BtnNo", (140, -130, 0), N, N, "OnClick_BtnNo", 220, 72, 3, key="NO"),
]))

# ---- PopupBuyBPToUnlock
N = "PopupBuyBPToUnlock"
write(N, popup(N, N, {"DescLabel": ref(N + "/Desc"), "BPCount": ref(N + "/BP"), "ExpCount": ref(N + "/Exp"),
                      "GemCount": ref(N + "/Gem")}, [
    dim(), frame(600, 420),
    label("Title", (0, 160, 0), "", 32, 520, 40, 2, "PopupBuyBPToUnlock_title"),
    label("Desc", (0, 95, 0), "", 22, 520, 56, 2),
    sprite("BPIcon", (-200, 20, 0), "BP_icon", 40, 40, 2, HA),
    label("BP", (-120, 20, 0), "", 26, 140, 34, 2),
    sprite("ExpIcon", (20, 20, 0), "exp_icon", 54, 28, 2, HA),
    label("Exp", (110, 20, 0), "", 26, 140, 34, 2),
    sprite("GemIcon", (-40, -40, 0), "kim_cuong", 34, 38, 2, HA),
    label("Gem", (40, -40, 0), "", 26, 140, 34, 2),
    button("BtnYes", (-140, -130, 0), N, N, "OnClick_BtnYes", 220, 72, 3, key="YES"),
    button("BtnNo", (140, -130, 0), N, N, "OnClick_BtnNo", 220, 72, 3, key="NO"),
]))

# ---- PopupDailyReward_Version2
N = "PopupDailyReward_Version2"
C = "PopupDailyReward"
L = N + "/Panels/LeftPanel"
R = N + "/Panels/RightPanel"
def choice(kind, method, y, amount):
    return [button("Btn" + kind, (70, y, 0), N, C, method, 150, 56, 4, children=[label("Label", (0, 0, 0), "", 22, 140, 30, 5)]),
            label(amount, (-90, y, 0), "", 26, 140, 34, 4)]
def higher(name, y):
    return label(name, (0, y, 0), "", 26, 160, 34, 4)
write(N, popup(N, C, {
    "SprMedal": ref(N + "/Medal"), "LeftPanel": ref(L), "RightPanel": ref(R),
    "lb_Title": ref(N + "/Title"), "lb_selectBP": ref(L + "/BtnBP/Label"), "lb_selectEnergy": ref(L + "/BtnEnergy/Label"),
    "lb_selectGold": ref(L + "/BtnGold/Label"), "lb_goToPvP": ref(N + "/BtnGo/Label"),
    "lb_current_point": ref(L + "/Point"), "lb_next_point": ref(R + "/Point"),
    "lb_current_bp": ref(L + "/BP"), "lb_current_energy": ref(L + "/Energy"), "lb_current_gold": ref(L + "/Gold"),
    "lb_higher_bp": ref(R + "/BP"), "lb_higher_energy": ref(R + "/Energy"), "lb_higher_gold": ref(R + "/Gold")}, [
    dim(), frame(900, 520),
    label("Title", (0, 220, 0), "", 32, 700, 40, 2),
    sprite("Medal", (-360, 210, 0), "medal_lv1", 70, 70, 2),
    obj("Panels", (-206, 0, 0), [], [
        obj("LeftPanel", (0, -31, 0), [{"type": "UISprite", "fields": {"atlas": SA, "spriteName": "frame", "width": 380, "height": 330, "depth": 2, "type": 1}}],
            [label("Point", (0, 130, 0), "", 22, 360, 30, 4)] + choice("BP", "OnClick_BtnBP", 60, "BP") +
            choice("Energy", "OnClick_BtnStanima", -20, "Energy") + choice("Gold", "OnClick_BtnGold", -100, "Gold")),
        obj("RightPanel", (412, -31, 0), [{"type": "UISprite", "fields": {"atlas": SA, "spriteName": "frame", "width": 380, "height": 330, "depth": 2, "type": 1}}],
            [label("Point", (0, 130, 0), "", 22, 360, 30, 4), higher("BP", 60), higher("Energy", -20), higher("Gold", -100)]),
    ]),
    button("BtnGo", (0, -225, 0), N, C, "OnClick_BtnGo", 260, 60, 3, text=""),
    button("BtnCancel", (420, 230, 0), N, C, "OnCancelButtonClick", 60, 60, 3, text="X"),
]))

# ---- PopupX5Bounus
N = "PopupX5Bounus"
row = N + "/RewardItem"
write(N, popup(N, N, {
    "root": ref(N + "/Rows"), "RewardItemPrefab": ref(row), "lb_gemNeed": ref(N + "/BtnOk/Gem"),
    "lb_x5_des": ref(N + "/Description"), "lb_exp": ref(N + "/ExpCaption"), "lb_levelUp": ref(N + "/ExpBar/LevelUp"),
    "tween_first": ref(N + "/Frame"), "pb_expProcess": ref(N + "/ExpBar")}, [
    dim(),
    obj("Frame", None, [
        {"type": "UISprite", "fields": {"atlas": SA, "spriteName": "frame", "width": 720, "height": 580, "depth": 1, "type": 1}},
        {"type": "TweenScale", "fields": {"from": [0.8, 0.8, 1], "to": [1, 1, 1], "duration": 0.3, "ignoreTimeScale": True,
                                          "onFinished": [{"target": ref(N + "/ExpBar"), "method": "PlayAnim"}]}}]),
    label("Description", (0, 240, 0), "", 24, 640, 56, 2),
    obj("Rows", (0, 160, 0), [{"type": "UIGrid", "fields": {"arrangement": 1, "cellWidth": 400, "cellHeight": 60}}]),
    obj("RewardItem", (0, 0, 0), [
        {"type": "UIWidget", "fields": {"width": 400, "height": 50, "depth": 3}},
        {"type": "RewardItem", "fields": {"mText": ref(row + "/Text"), "mNumber": ref(row + "/Number"), "iconReward": ref(row + "/IconRoot/Icon")}}],
        [obj("IconRoot", (-170, -19, 0), [], [sprite("Icon", (0, 0, 0), "BP_icon", 40, 40, 4, HA, [
             {"type": "TweenScale", "enabled": False, "fields": {"from": [0.5, 0.5, 1], "to": [1, 1, 1], "duration": 0.3, "ignoreTimeScale": True}}])]),
         label("Text", (-30, 0, 0), "", 22, 220, 28, 4),
         label("Number", (140, 0, 0), "", 24, 120, 28, 4)], active=False),
    label("ExpCaption", (-300, -120, 0), "", 22, 120, 28, 2),
    obj("ExpBar", (60, -120, 0), [
        {"type": "UISprite", "fields": {"atlas": HA, "spriteName": "bar_bg", "width": 500, "height": 24, "depth": 2, "type": 1}},
        {"type": "Ulq_UIProgressBar", "fields": {"mBG": ref(N + "/ExpBar"), "mFG1": ref(N + "/ExpBar/Fill1"), "mFG2": ref(N + "/ExpBar/Fill2"),
                                                 "mNotifyWhenMax": ref(N + "/ExpBar/LevelUp")}}],
        [sprite("Fill2", None, "bar_fg2", 500, 24, 3, HA, None),
         sprite("Fill1", None, "bar_fg", 500, 24, 4, HA, None),
         label("LevelUp", (0, 30, 0), "", 22, 200, 28, 5, active=False)]),
    button("BtnOk", (-150, -220, 0), N, N, "OnOkeBtnClick", 260, 80, 3, children=[
        label("Label", (0, 16, 0), "", 24, 240, 30, 4, "PopupX5Bounus_yes"),
        sprite("GemIcon", (-30, -16, 0), "kim_cuong", 26, 30, 4, HA),
        label("Gem", (20, -16, 0), "", 24, 100, 30, 4)]),
    button("BtnNo", (150, -220, 0), N, N, "OnNoBtnClick", 260, 80, 3, key="PopupX5Bounus_no"),
], depth=20, opening=False))

# ---- PopupUpLevel
N = "PopupUpLevel"
def effect(name):
    return obj(name, (0, 40, 0), [{"type": "ParticleSystem"}])
write(N, popup(N, N, {"lb_title": ref(N + "/Title"), "lb_level": ref(N + "/Caption"), "sp_iconLevel": ref(N + "/Badge"),
                      "m_big": ref(N + "/EffectBig"), "m_loop": ref(N + "/EffectLoop"), "lb_reward_up_level": ref(N + "/Reward")}, [
    dim(), frame(560, 420),
    effect("EffectBig"), effect("EffectLoop"),
    label("Title", (0, 160, 0), "", 32, 500, 40, 2),
    sprite("Badge", (0, 60, 0), "level 1", 100, 100, 2),
    label("Caption", (0, -20, 0), "", 24, 500, 30, 2),
    label("Reward", (0, -70, 0), "", 26, 500, 34, 2),
    button("BtnOk", (0, -150, 0), N, N, "OnBtnOkClick", 220, 72, 3, key="OK"),
]))

# ---- PopupVideoReward
N = "PopupVideoReward"
write(N, popup(N, N, {"lbTheLuc": ref(N + "/TheLuc/Amount"), "lbGem": ref(N + "/Gem/Amount"),
                      "theLucGrp": ref(N + "/TheLuc"), "gemGrp": ref(N + "/Gem")}, [
    dim(), frame(500, 340),
    label("Title", (0, 120, 0), "", 30, 440, 40, 2, "VideoReward_Title"),
    obj("TheLuc", (0, 20, 0), [], [sprite("Icon", (-60, 0, 0), "energy_icon", 50, 50, 2), label("Amount", (30, 0, 0), "", 32, 160, 40, 2)]),
    obj("Gem", (0, 20, 0), [], [sprite("Icon", (-60, 0, 0), "kim_cuong", 44, 50, 2, HA), label("Amount", (30, 0, 0), "", 32, 160, 40, 2)]),
    button("BtnOK", (0, -100, 0), N, N, "OnOKClick", 220, 72, 3, key="OK"),
]))


def main():
    ap = cli_args.Parser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    stale = []
    for name, data in OUTPUTS.items():
        path = os.path.join(args.assets, "Resources", "GUI", "Popup", name + ".json")
        text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if current == text:
            continue
        if args.check:
            stale.append(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if stale:
        print("not the generator's: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
