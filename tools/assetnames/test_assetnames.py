"""The asset-name check on a small checkout of its own: what it must find, and what it must let be."""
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
        ]))


if __name__ == "__main__":
    unittest.main()
