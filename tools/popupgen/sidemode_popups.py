#!/usr/bin/env python3
"""Writes the side modes' popup templates (assets/Resources/GUI/Popup/Popup*.json), their atlas
(assets/Resources/GUI/SideModes/SideModesAtlas.json) and the golden reward models
(assets/Resources/Prefabs/GoldenWeapon/*.json, placeholder objects on the "GUIPopup" layer).

  tools/popupgen/sidemode_popups.py --assets assets [--check]

--check tells whether the checked-in files are the generator's (status 1 when not)."""
import json
import os
import sys

import popupgen_io

ATLAS = "GUI/SideModes/SideModesAtlas"
SAMPLE = "GUI/Samples/SampleAtlas"
GOLDEN = ["PISTOL_GLOCK17", "PISTOL_MAKAROV", "PISTOL_P228", "SMG_BIZON", "SMG_UMP45", "SMG_VITYAZ",
          "SHOTGUN_KS23", "SHOTGUN_MOSSBERG500", "SHOTGUN_SAIGA12", "AR_AK12", "AR_AK47", "AR_M4A1",
          "AT_RPG7", "AT_SMAW", "SR_AWP", "SR_G3"]


def node(name, pos=None, comps=None, children=None, active=True, layer=None):
    o = {"name": name}
    if pos is not None:
        o["position"] = list(pos)
    if not active:
        o["active"] = False
    if layer is not None:
        o["layer"] = layer
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def label(name, pos, size=20, w=300, h=30, depth=4, extra=None, active=True, key=None):
    comps = [{"type": "UILabel", "fields": {"text": "", "fontSize": size, "width": w, "height": h, "depth": depth,
                                            "maxLineCount": 4}}]
    if key:  # a fixed caption, shown in the player's language
        comps.append({"type": "UILocalize", "fields": {"key": key}})
    return node(name, pos, comps + (extra or []), active=active)


def typed(name, pos, size=18, w=520, h=90):
    return label(name, pos, size, w, h, extra=[{"type": "AutoType", "fields": {"amountTime": 1}}])


def sprite(name, pos, sprite_name, w, h, depth=3, atlas=ATLAS, children=None, active=True, extra=None):
    comps = [{"type": "UISprite", "fields": {"atlas": atlas, "spriteName": sprite_name, "width": w, "height": h,
                                             "depth": depth}}]
    return node(name, pos, comps + (extra or []), children, active)


def texture(name, pos, w=120, h=120, depth=3):
    return node(name, pos, [{"type": "UITexture", "fields": {"width": w, "height": h, "depth": depth}}])


def button(name, pos, target, method, w=200, h=64, text_child=True, children=None, active=True, depth=5, key=None):
    kids = list(children or [])
    if text_child:
        kids.insert(0, label("Label", [0, 0, 0], 22, w - 16, h - 12, depth + 1, key=key))
    comps = [{"type": "UISprite", "fields": {"atlas": SAMPLE, "spriteName": "btn_ok", "width": w, "height": h,
                                             "depth": depth, "type": 1}},
             {"type": "UITouchCollider"},
             {"type": "UIButton", "fields": {"onClick": [{"target": {"ref": target[0]}, "method": method,
                                                          "component": target[1]}]}}]
    return node(name, pos, comps, kids, active)


def weapon_select(cls, pos):
    """The weapon-select button of a mission start popup: the equipped gun, and the gun picker on a tap."""
    path = cls + "/BtnWeaponSelect"
    comps = [{"type": "UISprite", "fields": {"atlas": SAMPLE, "spriteName": "btn_weapon", "width": 120, "height": 72,
                                             "depth": 5, "type": 1}},
             {"type": "UITouchCollider"},
             {"type": "UIButton", "fields": {"onClick": [{"target": {"ref": path}, "method": "ChooseWeapon",
                                                          "component": "ButtonWeaponSelect"}]}},
             {"type": "ButtonWeaponSelect", "fields": {"WeaponSpr": {"ref": path + "/Weapon"},
                                                       "MainSpr": {"ref": path},
                                                       "MainEff": {"ref": path + "/Effect"}}}]
    return node("BtnWeaponSelect", pos, comps, [
        sprite("Weapon", None, "PISTOL_GLOCK17", 100, 50, 6, atlas=SAMPLE),
        node("Effect", None, [{"type": "ParticleSystem"}])])


def popup(cls, fields, children, w=760, h=520, depth=20, extra=None):
    def ref(v):
        if isinstance(v, str):
            return {"ref": cls + "/" + v}
        if isinstance(v, list) and v and isinstance(v[0], str):
            return [{"ref": cls + "/" + x} for x in v]
        return v
    comps = [{"type": "UIPanel", "fields": {"depth": depth}},
             {"type": cls, "fields": dict({"ResetOnBegin": True}, **{k: ref(v) for k, v in fields.items()})},
             {"type": "TweenScale", "fields": {"from": [0.8, 0.8, 1], "to": [1, 1, 1], "duration": 0.2,
                                                "method": 2}}]
    kids = [node("Dim", None, [{"type": "UISprite", "fields": {"atlas": SAMPLE, "spriteName": "dim", "width": 1600,
                                                               "height": 900, "depth": 0,
                                                               "color": [0, 0, 0, 0.6]}},
                               {"type": "UITouchCollider"}]),
            node("Frame", None, [{"type": "UISprite", "fields": {"atlas": SAMPLE, "spriteName": "frame", "width": w,
                                                                 "height": h, "depth": 1, "type": 1}}])]
    return {"prefab": {"name": cls, "components": comps + (extra or []), "children": kids + children}}


def me(cls):
    return (cls, cls)


def reward_box(cls, path):
    """The carousel's box template: Box3D_Reward, its model root with a collider, its name."""
    box = path + "/Box3dPrefab"
    return node("Box3dPrefab", [0, 0, 0], [{"type": "Box3D_Reward", "fields": {
        "Root_3D": {"ref": cls + "/" + box + "/Root_3D"}, "lb_name": {"ref": cls + "/" + box + "/Name"}}}], [
        node("Root_3D", [0, 0, 0], [{"type": "BoxCollider", "enabled": False,
                                      "fields": {"size": [4, 2, 1]}}]),
        label("Name", [0, -1.5, 0], 18, 200, 26, 6,
              extra=[{"type": "TweenAlpha", "enabled": False,
                      "fields": {"from": 1, "to": 0, "duration": 0.3, "ignoreTimeScale": True}}])])


def pvp_info():
    c = "PopupPVPInfo"
    f = {"processGroup": "Process", "icon_currentRank": "RankIcon", "icon_currentRank2": "Process/RankIcon2",
         "icon_nextRank": "Process/NextRankIcon", "lb_title": "Title", "lb_description": "Description",
         "lb_description2": "Description2", "lb_yourRankText": "YourRank", "lb_currentRank": "RankName",
         "lb_rewardText": "Process/RewardText", "lb_nextRankText": "Process/NextRankText",
         "lb_currentRankNumber": "RankPoints", "lb_btnGoText": "BtnGo/Label", "lb_btnGoStatmina": "BtnGo/Energy",
         "lb_nextRankPoint": "Process/NextRankPoint", "lb_lastRankPoint": "Process/LastRankPoint",
         "_particle": "Particle", "pb_rank": "Process/Bar", "_root3DModel": "Process/Rewards",
         "Box3dPrefab": "Process/Rewards/Box3dPrefab", "btnCloseRewardDetail": "Process/BtnCloseDetail",
         "widgetBound": "Frame", "btnLeft": "Process/BtnLeft", "btnRight": "Process/BtnRight", "btnGo": "BtnGo",
         "RewardGunShowBtn": "Process/BtnDetail"}
    process = node("Process", [0, 0, 0], [], [
        sprite("RankIcon2", [-300, 40, 0], "medal_lv1", 64, 64),
        sprite("NextRankIcon", [300, 40, 0], "medal_lv2", 64, 64),
        label("LastRankPoint", [-300, 0, 0], 18, 120, 26),
        label("NextRankPoint", [300, 0, 0], 18, 120, 26),
        node("Bar", [0, 0, 0], [{"type": "UIProgressBar", "fields": {
            "foregroundWidget": {"ref": c + "/Process/Bar/Fill"}}}], [
            sprite("Fill", [0, 0, 0], "bar_fill", 460, 20, 4, extra=[])]),
        label("RewardText", [0, -40, 0], 20, 300, 28),
        label("NextRankText", [0, 80, 0], 20, 300, 28),
        node("Rewards", [0, -110, 0], [], [reward_box(c, "Process/Rewards")]),
        button("BtnLeft", [-330, -110, 0], me(c), "OnMoveLeftClick", 56, 56, False),
        button("BtnRight", [330, -110, 0], me(c), "OnMoveRightClick", 56, 56, False),
        button("BtnDetail", [250, -190, 0], me(c), "OnShowRewardDetailClick", 120, 48, key="PopupPVPInfo_BtnDetail"),
        button("BtnCloseDetail", [330, 200, 0], me(c), "OnShowRewardDetailClick", 56, 56, False, active=False)])
    kids = [label("Title", [0, 230, 0], 28, 600, 36), sprite("RankIcon", [-300, 160, 0], "medal_lv1", 96, 96),
            label("RankName", [-300, 100, 0], 20, 200, 28), label("RankPoints", [-300, 75, 0], 18, 200, 26),
            label("YourRank", [-300, 205, 0], 18, 200, 26), typed("Description", [80, 170, 0], 18, 460, 60),
            typed("Description2", [80, 120, 0], 16, 460, 40), node("Particle", [0, 0, 0], []), process,
            button("BtnGo", [0, -220, 0], me(c), "OnGoBtnClick", 220, 64,
                   children=[label("Energy", [80, 0, 0], 18, 60, 26, 7)]),
            button("BtnClose", [350, 230, 0], me(c), "OnCloseBtnClick", 56, 56, False),
            node("PopupLight", [0, 0, -10], [{"type": "Light", "fields": {"type": 1}}], layer="GUIPopup")]
    return popup(c, f, kids, 760, 520)


def pvp_prematch():
    c = "PopupPVPPreMatch"
    f = {"avatar_1": "Avatar1", "avatar_2": "Avatar2", "lb_name_1": "Name1", "lb_name_2": "Name2", "lb_tip": "Tip",
         "lb_btnGo_countdown": "Countdown"}
    kids = [texture("Avatar1", [-200, 60, 0]), texture("Avatar2", [200, 60, 0]),
            label("Name1", [-200, -30, 0], 22, 260, 30), label("Name2", [200, -30, 0], 22, 260, 30),
            label("Vs", [0, 60, 0], 30, 80, 40), label("Tip", [0, -110, 0], 18, 600, 50),
            label("Countdown", [0, -180, 0], 34, 200, 50,
                  extra=[{"type": "TweenScale", "enabled": False,
                          "fields": {"from": [1.5, 1.5, 1], "to": [1, 1, 1], "duration": 0.3}}])]
    f["timeWait"] = 5
    return popup(c, f, kids, 700, 460)


def pvp_result():
    c = "PopupPVPMissionResult"
    f = {"texture_avatar1": "Avatar1", "texture_avatar2": "Avatar2", "lb_name1": "Name1", "lb_name2": "Name2",
         "lb_mess": "Message", "lb_stt1": "Status1/Label", "lb_stt2": "Status2/Label", "sp_stt1": "Status1",
         "sp_stt2": "Status2", "color_win": [0.2, 0.75, 0.25, 1], "color_lose": [0.85, 0.2, 0.2, 1]}
    kids = [texture("Avatar1", [-200, 80, 0]), texture("Avatar2", [200, 80, 0]),
            label("Name1", [-200, -10, 0], 22, 260, 30), label("Name2", [200, -10, 0], 22, 260, 30),
            sprite("Status1", [-200, -60, 0], "status_bkg", 180, 40, 3,
                   children=[label("Label", [0, 0, 0], 22, 170, 32, 5)]),
            sprite("Status2", [200, -60, 0], "status_bkg", 180, 40, 3,
                   children=[label("Label", [0, 0, 0], 22, 170, 32, 5)]),
            label("Message", [0, -120, 0], 20, 600, 50),
            button("BtnOk", [0, -190, 0], me(c), "OnClickBtnOk", 200, 60, key="OK")]
    return popup(c, f, kids, 700, 480)


def pvp_show_reward():
    c = "PopupPVPShowReward"
    f = {"lb_title": "Title", "lb_rankText": "RankText", "lb_rewardText": "RewardText",
         "lb_sp_currentRank": "RankName", "lb_acceptBtn": "BtnAccept/Label", "sp_currentRankIcon": "RankIcon",
         "_root3DModel": "Rewards", "Box3dPrefab": "Rewards/Box3dPrefab"}
    kids = [label("Title", [0, 210, 0], 28, 600, 36), label("RankText", [0, 160, 0], 20, 400, 28),
            sprite("RankIcon", [0, 100, 0], "medal_lv1", 96, 96), label("RankName", [0, 40, 0], 22, 300, 30),
            label("RewardText", [0, 0, 0], 20, 400, 28),
            node("Rewards", [0, -80, 0], [], [reward_box(c, "Rewards")]),
            button("BtnAccept", [0, -200, 0], me(c), "OnAcceptBtnClick", 220, 60),
            button("BtnClose", [330, 210, 0], me(c), "OnCloseBtnClick", 56, 56, False)]
    return popup(c, f, kids, 720, 500)


def challenge():
    c = "PopupChallengeInfo"
    f = {"lb_title": "Title", "lb_nextTitle": "NextTitle", "lb_lose": "BtnStop/Lose", "lb_accept": "BtnGo/Label",
         "lb_winstreak": "WinStreak", "lb_nextReward": "NextReward", "lb_curReward": "BtnStop/Label",
         "lb_energy": "BtnGo/Energy", "_SprMission": "Mission", "_Effect": "Effect"}
    kids = [label("Title", [0, 210, 0], 28, 600, 36), sprite("Mission", [-180, 60, 0], "Challenge1", 280, 160),
            label("WinStreak", [160, 110, 0], 22, 320, 30), label("NextTitle", [160, 60, 0], 20, 320, 28),
            label("NextReward", [160, 20, 0], 20, 320, 28), node("Effect", [0, 0, 0], []),
            button("BtnStop", [-150, -170, 0], me(c), "BtnStop_Click", 240, 64,
                   children=[label("Lose", [0, 40, 0], 16, 220, 24, 7)]),
            button("BtnGo", [150, -170, 0], me(c), "BtnGo_Click", 240, 64,
                   children=[label("Energy", [90, 0, 0], 18, 60, 26, 7)]),
            button("BtnCancel", [350, 210, 0], me(c), "OnCancelButtonClick", 56, 56, False),
            weapon_select(c, [0, -80, 0])]
    return popup(c, f, kids, 760, 500)


def cycle(farm_rows):
    c = "PopupCycleInfo"
    f = {"lb_Cycle_Title": "Title", "lb_Info": "Info", "lb_energy": "BtnGo/Energy", "lb_btnGo": "BtnGo/Label",
         "_rootMissions": "Panel/Missions", "_prefabMission": "Panel/Missions/Icon", "_panel": "Panel"}
    icon_path = c + "/Panel/Missions/Icon"
    icon = node("Icon", [0, 0, 0], [
        {"type": "UISprite", "fields": {"atlas": SAMPLE, "spriteName": "frame", "width": 150, "height": 110,
                                        "depth": 4}},
        {"type": "UITouchCollider"},
        {"type": "CycleMissionIcon", "fields": {"SelectEffect": {"ref": icon_path + "/Select"},
                                                "_missionBkg": {"ref": icon_path + "/Picture"},
                                                "_doneSprite": {"ref": icon_path + "/Done"}}},
        {"type": "UIButton", "fields": {"onClick": [{"target": {"ref": icon_path}, "method": "OnClick",
                                                     "component": "CycleMissionIcon"}]}}], [
        label("Name", [0, -45, 0], 16, 140, 22, 7),
        sprite("Picture", [0, 0, 0], "Farm1", 140, 100, 5),
        sprite("Done", [50, 35, 0], "done_mark", 32, 32, 6, active=False),
        sprite("Select", [0, 0, 0], "select_frame", 156, 116, 3, active=False)])
    panel = node("Panel", [0, 10, 0], [{"type": "UIPanel", "fields": {"depth": 21, "clipping": 1,
                                                                       "clipRange": [0, 0, 680, 140]}},
                                       {"type": "UIScrollView", "fields": {"movement": 0}}],
                 [node("Missions", [0, 0, 0], [], [icon])])
    kids = [label("Title", [0, 210, 0], 28, 600, 36), typed("Info", [0, 150, 0], 18, 620, 60), panel,
            button("BtnPrev", [-360, 10, 0], me(c), "OnPreviousBtnClick", 48, 96, False),
            button("BtnNext", [360, 10, 0], me(c), "OnNextBtnClick", 48, 96, False),
            button("BtnGo", [0, -170, 0], me(c), "OnClick_BtnGo", 240, 64,
                   children=[label("Energy", [90, 0, 0], 18, 60, 26, 7)]),
            button("BtnCheat", [-330, -200, 0], me(c), "OnClick_BtnCheat", 40, 40, False, active=False),
            button("BtnCancel", [360, 210, 0], me(c), "OnCancelButtonClick", 56, 56, False),
            weapon_select(c, [250, -170, 0])]
    return popup(c, f, kids, 800, 500)


def up_cycle():
    c = "PopupUpCycle"
    f = {"lb_title": "Title", "lb_level": "Level", "lb_reward_up_level": "Reward"}
    kids = [label("Title", [0, 130, 0], 28, 500, 36), sprite("IconLevel", [0, 50, 0], "cycle_level", 96, 96),
            label("Level", [0, -20, 0], 20, 500, 28), label("Reward", [0, -60, 0], 20, 500, 28),
            button("BtnOk", [0, -130, 0], me(c), "OnBtnOkClick", 200, 60, key="OK")]
    return popup(c, f, kids, 600, 360)


def farm_info():
    c = "PopupFarmInfo"
    f = {"lb_Title": "Title", "lb_Description": "Description", "lb_btn_go": "BtnGo/Label",
         "lb_btn_staminaNeed": "BtnGo/Energy", "RollingListObj": "Rolling", "GoBtnObj": "BtnGo",
         "CloseBtnObj": "BtnClose", "RollingSprite": "Rolling/Picture", "FindingMissionLb": "Rolling/Finding",
         "_groupTest": "Test"}
    kids = [label("Title", [0, 200, 0], 28, 600, 36), typed("Description", [0, 120, 0], 18, 620, 80),
            node("Rolling", [0, -20, 0], [], [sprite("Picture", [0, 20, 0], "Farm1", 280, 160),
                                               label("Finding", [0, -90, 0], 20, 400, 28)], active=False),
            node("Test", [0, 0, 0], [], active=False),
            button("BtnGo", [0, -170, 0], me(c), "OnGoClick", 240, 64,
                   children=[label("Energy", [90, 0, 0], 18, 60, 26, 7)]),
            button("BtnClose", [330, 200, 0], me(c), "OnCloseClick", 56, 56, False)]
    return popup(c, f, kids, 720, 480)


def weekly():
    c = "PopupWeeklyEventInfo"
    f = {"lb_Title": "Title", "lb_Description": "Description", "lb_btn_go": "BtnGo/Label",
         "lb_btn_staminaNeed": "BtnGo/Energy"}
    kids = [label("Title", [0, 170, 0], 28, 600, 36), typed("Description", [0, 60, 0], 18, 620, 120),
            button("BtnGo", [0, -140, 0], me(c), "OnGoClick", 240, 64,
                   children=[label("Energy", [90, 0, 0], 18, 60, 26, 7)]),
            button("BtnClose", [330, 170, 0], me(c), "OnCloseClick", 56, 56, False)]
    return popup(c, f, kids, 720, 420)


def daily_event():
    c = "PopupDailyEvent"
    f = {"lbTitle": "Title", "lbDesc": "Desc", "lbEndlessTitle": "BtnEndless/Label", "lbBossTitle": "BtnBoss/Label",
         "lbEndlessCD": "BtnEndless/Countdown", "lbBossCD": "BtnBoss/Countdown", "EndlessEff": "BtnEndless/Eff",
         "BossEff": "BtnBoss/Eff"}
    def mode(name, x, method):
        return button(name, [x, -20, 0], me(c), method, 260, 160,
                      children=[label("Countdown", [0, -55, 0], 16, 240, 24, 7),
                                sprite("Eff", [0, 0, 0], "select_frame", 270, 170, 4, active=False)])
    kids = [label("Title", [0, 180, 0], 28, 600, 36), label("Desc", [0, 130, 0], 18, 620, 40),
            mode("BtnEndless", -160, "OnBtnClick_Endless"), mode("BtnBoss", 160, "OnBtnClick_Boss"),
            button("BtnClose", [340, 180, 0], me(c), "OnBackBtnClick", 56, 56, False)]
    return popup(c, f, kids, 740, 440)


def daily_info(c, go_method="OnBtnGoClick"):
    f = {"lblTitle": "Title", "lblMota": "Description", "lblLastResultTitle": "LastResultTitle",
         "lblLastResult": "LastResult", "lblBtnReward": "BtnReward/Label", "lblBtnGo": "BtnGo/Label",
         "lblTheLuc": "BtnGo/Energy", "lblNextTimeAvailable": "NextTime"}
    kids = [label("Title", [0, 200, 0], 28, 600, 36), typed("Description", [0, 130, 0], 18, 620, 70),
            label("LastResultTitle", [0, 60, 0], 20, 400, 28), label("LastResult", [0, 25, 0], 20, 600, 28),
            node("NextTime", [0, -30, 0], [{"type": "UILabel", "fields": {
                "text": "", "fontSize": 18, "width": 500, "height": 26, "depth": 4, "color": [1, 0.8, 0.2, 0]}}]),
            button("BtnReward", [-150, -170, 0], me(c), "OnBtnRewardClick", 220, 64),
            button("BtnGo", [150, -170, 0], me(c), go_method, 220, 64,
                   children=[label("Energy", [80, 0, 0], 18, 60, 26, 7)]),
            button("BtnClose", [330, 200, 0], me(c), "OnBtnCloseClick", 56, 56, False)]
    return popup(c, f, kids, 720, 480)


def reward_table(c, row_cls, row_labels, rows):
    grid_path = c + "/Grid"
    row_nodes = []
    for i in range(rows):
        rp = grid_path + "/Row%d" % i
        fields = {k: {"ref": rp + "/" + v} for k, v in row_labels}
        row_nodes.append(node("Row%d" % i, [0, -50 * i, 0], [{"type": row_cls, "fields": fields}],
                              [label(v, [-240 + 160 * j, 0, 0], 18, 150, 26) for j, (_, v) in
                               enumerate(row_labels)]))
    f = {"lblTitle": "Title", "topRows": ["Grid/Row%d" % i for i in range(rows)], "gridTop": "Grid"}
    kids = [label("Title", [0, 200, 0], 28, 600, 36),
            node("Grid", [0, 130, 0], [{"type": "UIGrid", "fields": {"arrangement": 1, "cellHeight": 50,
                                                                      "cellWidth": 600, "hideInactive": True}}],
                 row_nodes),
            button("BtnClose", [330, 200, 0], me(c), "OnBackBtnClick", 56, 56, False)]
    return popup(c, f, kids, 720, 480)


def atlas(farm, challenge_rows):
    names = ["medal_lv%d" % i for i in range(1, 7)] + ["bar_fill", "status_bkg", "done_mark", "select_frame",
                                                       "cycle_level"]
    pictures = [r["SceneName"] for r in farm] + [r["SceneName"] for r in challenge_rows]
    return {"sprites": [{"name": n, "width": 64, "height": 64} for n in names] +
            [{"name": n, "width": 280, "height": 160} for n in dict.fromkeys(pictures)]}


def golden(name):
    return {"prefab": {"name": name, "layer": "GUIPopup", "components": [], "children": [
        node("Model", [0, 0, 0], [])]}}


def outputs(assets):
    cfg = os.path.join(assets, "Resources", "Config")
    farm = json.load(open(os.path.join(cfg, "FarmMission.json")))
    chal = json.load(open(os.path.join(cfg, "WiningChallenge.json")))
    popups = {
        "PopupPVPInfo": pvp_info(), "PopupPVPPreMatch": pvp_prematch(), "PopupPVPMissionResult": pvp_result(),
        "PopupPVPShowReward": pvp_show_reward(), "PopupChallengeInfo": challenge(), "PopupCycleInfo": cycle(farm),
        "PopupUpCycle": up_cycle(), "PopupFarmInfo": farm_info(), "PopupWeeklyEventInfo": weekly(),
        "PopupDailyEvent": daily_event(), "PopupDanhBoss": daily_info("PopupDanhBoss"),
        "PopupEndlessInfo": daily_info("PopupEndlessInfo"),
        "PopupDanhBossReward": reward_table("PopupDanhBossReward", "BossRewardRow",
                                            [("lblTop", "Top"), ("lblBP", "BP"), ("lblExp", "Exp"),
                                             ("lblGem", "Gem")], 4),
        "PopupEndlessReward": reward_table("PopupEndlessReward", "EndlessRewardRow",
                                           [("lbKillCount", "Kills"), ("lblBP", "BP"), ("lbPerKill", "PerKill"),
                                            ("lblGem", "Gem")], 5),
    }
    out = {os.path.join(assets, "Resources", "GUI", "Popup", k + ".json"): v for k, v in popups.items()}
    out[os.path.join(assets, "Resources", "GUI", "SideModes", "SideModesAtlas.json")] = atlas(farm, chal)
    for g in GOLDEN:
        out[os.path.join(assets, "Resources", "Prefabs", "GoldenWeapon", g + ".json")] = golden(g)
    return out


if __name__ == "__main__":
    sys.exit(popupgen_io.run(outputs))
