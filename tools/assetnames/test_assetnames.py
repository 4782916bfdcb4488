"""The asset-name check on a small checkout of its own (what it must find, and what it must let be),
and the whole check on copies of the shipped assets with a fault planted in each."""
import json
import os
import shutil
import tempfile
import textwrap
import unittest
from pathlib import Path

import assetnames

SOURCE = textwrap.dedent('''\
    // player::L("IN_A_COMMENT") is no lookup.
    std::string L(std::string_view key);  // the helper itself
    void Hud() {
        gui->SetCrosshairText(L("TAP_TO_PICK") + suffix, false);
        gui->ShowWarningText(ui::Localization::Get(near ? "NEAR" : "FAR_AWAY"), 2, true, false);
        player->DamageWithReason(1000, "Death_Fall");
        const char* key = "Death_Drowned";
        Utils::PlayAudioClip("Sounds/PickItem", source);
        Utils::PlayAudioClip("Sounds/Missing", source);
        auto* shot = Load((female ? "Sounds/F_" : "Sounds/M_") + Variant(2));
        auto* tip = Localization::Get(fmt::format("Tip_{}", n));
        auto* name = Localization::Get(fmt::format("Unlisted_{}", n));
        SceneManager::LoadScene("NoSuchScene");
        icon->SetSpriteName("shown");
        icon->SetSpriteName(near ? "shown" : "not_in_any_atlas");
        hud::SetSprite(icon, fmt::format("bar_{}", n));
    }
''')


class AssetNames(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.root = Path(self.dir.name)
        (root / "src/player").mkdir(parents=True)
        (root / "src/player/tests").mkdir()
        (root / "app").mkdir()
        (root / "src/player/PlayerHud.cpp").write_text(SOURCE)
        # Tests may name what they like.
        (root / "src/player/tests/hud_test.cpp").write_text('L("ONLY_IN_A_TEST");\n')
        (root / "src/player/Names.h").write_text("enum class Side : int {\n    LEFT = 0,\n    RIGHT = 1,\n};\n")
        for lang, texts in (("English", "TAP_TO_PICK=Pick\nNEAR=Near\nFAR_AWAY=Far\nDeath_Fall=Fell\n"
                                        "Death_Drowned=Drowned\nTip_1=a\nTip_2=b\nSide_LEFT=l\nSide_RIGHT=r\n"),
                            ("Vietnamese", "TAP_TO_PICK=Nhat\nNEAR=Gan\nDeath_Fall=Nga\nDeath_Drowned=Chet\n"
                                           "Tip_1=a\nTip_2=b\nSide_LEFT=t\n")):
            folder = root / "assets/Resources/Config/Localization" / lang
            folder.mkdir(parents=True)
            (folder / "x-MessageInGame.txt").write_text("# texts\n" + texts)
        sounds = root / "assets/Resources/Sounds"
        sounds.mkdir(parents=True)
        for name in ("PickItem", "F_1", "F_2", "M_1"):
            (sounds / f"{name}.json").write_text("{}")
        (root / "assets/Scenes").mkdir()
        atlas = root / "assets/Resources/GUI"
        atlas.mkdir(parents=True)
        (atlas / "Atlas.json").write_text('{"sprites": [{"name": "shown", "width": 8, "height": 8}]}')
        self.list = root / "runtime-names.txt"
        self.list.write_text("key Tip_{} => Tip_{1..2}\n"
                             "path Sounds/F_* => Sounds/F_{1..2}\n"
                             "path Sounds/M_* => Sounds/M_{1..2}\n"
                             "key @side => Side_{enum Side}\n")

    def tearDown(self):
        self.dir.cleanup()

    def test_every_missing_name_is_told_with_where_it_is_named(self):
        problems, _ = assetnames.check(self.root, self.list)
        self.assertEqual(problems, sorted([
            "runtime-names.txt:3 (Sounds/M_*): the resource path 'Sounds/M_2' is missing in assets/Resources",
            "runtime-names.txt:4 (@side): the text key 'Side_RIGHT' is missing in Vietnamese",
            "src/player/PlayerHud.cpp:12: the key 'Unlisted_{}' is built at run time and is in no line of "
            "runtime-names.txt (add 'key Unlisted_{} => NAMES')",
            "src/player/PlayerHud.cpp:13: the scene 'NoSuchScene' is missing in assets/Scenes",
            "src/player/PlayerHud.cpp:5: the text key 'FAR_AWAY' is missing in Vietnamese",
            "src/player/PlayerHud.cpp:9: the resource path 'Sounds/Missing' is missing in assets/Resources",
            "src/player/PlayerHud.cpp:15: the sprite 'not_in_any_atlas' is missing in the atlases",
            "src/player/PlayerHud.cpp:16: the sprite 'bar_{}' is built at run time and is in no line of "
            "runtime-names.txt (add 'sprite bar_{} => NAMES')",
        ]))


ROOT = Path(os.environ.get("TAVIK_ROOT", Path(__file__).resolve().parents[2]))
PROGRAM = os.environ.get("TAVIK_ASSETNAMES_PROGRAM")
PLAYERS_PROGRAM = os.environ.get("TAVIK_ASSETNAMES_PLAYERS_PROGRAM")
LIST = Path(__file__).resolve().parent / "runtime-names.txt"


class PlantedFaults(unittest.TestCase):
    """Each fault planted in a copy of the shipped assets is told, by the name that is missing (the
    shipped assets themselves pass: the test assetnames.shipped)."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.assets = Path(self.dir.name) / "assets"
        shutil.copytree(ROOT / "assets", self.assets)

    def tearDown(self):
        self.dir.cleanup()

    def problems(self, program=None, players_program=None):
        problems, _ = assetnames.check(ROOT, LIST, self.assets, program, players_program)
        return problems

    def drop_line(self, path, prefix):
        p = self.assets / path
        lines = p.read_text(encoding="utf-8").splitlines(keepends=True)
        kept = [line for line in lines if not line.startswith(prefix)]
        self.assertEqual(len(kept), len(lines) - 1, f"{prefix} once in {path}")
        p.write_text("".join(kept), encoding="utf-8")

    def test_a_text_key_missing_in_one_language(self):
        self.drop_line("Resources/Config/Localization/Vietnamese/vi-GUI.txt", "OUT_OF_AMMO=")
        found = self.problems()
        self.assertTrue(any(p.startswith("src/hud/GUIManager.cpp:") and "'OUT_OF_AMMO' is missing in Vietnamese" in p
                            for p in found), found)

    def test_a_sprite_taken_out_of_its_atlas(self):
        # One the code sets: the light saber's crosshair.
        self.drop_line("Resources/GUI/HUD/HUDAtlas.json", '    {"name": "CrossHair_blade"')
        found = self.problems()
        self.assertTrue(any("sprite 'CrossHair_blade' is missing" in p for p in found), found)

    def test_a_sound_that_is_gone(self):
        (self.assets / "Resources/Sounds/Menu/Swipe.json").unlink()
        found = self.problems()
        self.assertTrue(any("GUIContainerCampaign" in p and "'Sounds/Menu/Swipe'" in p for p in found), found)

    @unittest.skipUnless(PROGRAM, "needs assetnames_load (built with the suite)")
    def test_a_template_that_is_gone(self):
        (self.assets / "Resources/Prefabs/Boomerang.json").unlink()
        found = self.problems(PROGRAM)
        self.assertTrue(any(p.startswith("Scenes/C1L5:") and "no template at 'Prefabs/Boomerang'" in p for p in found),
                        found)

    @unittest.skipUnless(PROGRAM, "needs assetnames_load (built with the suite)")
    def test_a_callback_to_a_method_no_component_has(self):
        path = self.assets / "Resources/Prefabs/Boss/TransformerBoss.json"
        path.write_text(path.read_text(encoding="utf-8").replace('"method": "Spawn"', '"method": "Spwan"', 1),
                        encoding="utf-8")
        found = self.problems(PROGRAM)
        self.assertTrue(any("has no component with the method 'Spwan'" in p for p in found), found)

    @unittest.skipUnless(PLAYERS_PROGRAM, "needs assetnames_load of the build players get")
    def test_a_class_of_the_developer_tools_in_a_shipped_scene(self):
        path = self.assets / "Scenes/C1L3.json"
        scene = json.loads(path.read_text(encoding="utf-8"))
        scene["objects"].append({"name": "Counter", "components": [{"type": "TavikFPSCounter"}]})
        path.write_text(json.dumps(scene), encoding="utf-8")
        # Checked beside the build with the tools, and by the build players get alone (CI's release
        # build has no build with the tools to compare with).
        cases = [("only the developer tools register", PROGRAM, PLAYERS_PROGRAM),
                 ("this build does not register", None, PLAYERS_PROGRAM)]
        for which, program, players in cases:
            if program == players:
                continue
            with self.subTest(which):
                found = self.problems(program, players)
                self.assertIn(f"Scenes/C1L3: names 'TavikFPSCounter', which {which}, and the build without the "
                              "developer tools loads it", found)
                # A template only the tools load may name it.
                self.assertFalse(any(p.startswith("Prefabs/DevTools/") or p.startswith("Prefabs/Popup/MenuInGame")
                                     for p in found), found)

if __name__ == "__main__":
    unittest.main()
