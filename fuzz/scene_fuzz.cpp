// Scene and template JSON as the engine loads them: the input as a scene file (loaded, then one
// frame stepped and the scene unloaded), as a template file (loaded as a prototype, then
// instantiated twice, the clone of a clone going through the same reader), and as the build list
// (Scenes/BuildSettings.json under an asset root, whose names are then loaded as scene files of that
// root, the input itself standing as Scenes/Fuzz.json). The classes known are the engine's and the
// widget toolkit's.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text(fuzz::Text(data, size));
    {
        World world;
        SceneManager::RegisterScene("Fuzz", text);
        if (SceneManager::LoadScene("Fuzz")) {
            world.Step(1.0 / 30.0);
            SceneManager::RegisterScene("Empty", std::string(R"({"objects": []})"));
            SceneManager::LoadScene("Empty");
        }
    }
    {
        World world;
        Resources::RegisterTemplate("Fuzz/Template", text);
        if (GameObject* prototype = Resources::LoadTemplate("Fuzz/Template")) {
            GameObject* first = Instantiate(prototype);
            if (first) {
                GameObject* second = Instantiate(first);
                Destroy(first);
                if (second) Destroy(second, 0.5f);
            }
            world.Step(1.0);
        }
    }
    {
        const auto root = fuzz::ScratchDir() / "assets";
        std::error_code ec;
        std::filesystem::create_directories(root / "Scenes", ec);
        fuzz::WriteFile(root / "Scenes" / "BuildSettings.json", text);
        fuzz::WriteFile(root / "Scenes" / "Fuzz.json", text);
        World world(WorldOptions{root, {}, nullptr, 1});
        (void)SceneManager::BuildIndexOf("Fuzz");
        for (int i = 0; i < 3; ++i) {
            const std::string name = SceneManager::NameOfBuildIndex(i);
            if (!name.empty() && SceneManager::Exists(name)) (void)SceneManager::LoadScene(i);
        }
    }
    return 0;
}
