// Asset bundle files as the bundle cache hands them to the reader: any bytes give a bundle or a
// refusal; every asset of a bundle that reads can be found by its name, and the bundle written
// again reads back to the same assets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/AssetBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    const auto bundle = platform::AssetBundle::LoadFromMemory(platform::ByteView(data, size), &error);
    if (!bundle) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::vector<std::string> names = bundle->GetAllAssetNames();
    platform::AssetBundleWriter writer;
    std::vector<std::string> texts;
    for (const std::string& name : names) {
        const auto text = bundle->LoadAsset(name);
        if (!text || !bundle->Contains(name)) std::abort();
        texts.push_back(*text);
        if (!writer.Add(name, *text, texts.size() % 2 == 0)) std::abort();
    }
    (void)bundle->LoadAsset("Other");
    (void)bundle->Contains("config/other.TXT");
    const platform::Bytes again = writer.Finish();
    const auto reread = platform::AssetBundle::LoadFromMemory(platform::ByteView(again.data(), again.size()));
    if (!reread || reread->GetAllAssetNames() != names) std::abort();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (reread->LoadAsset(names[i]) != texts[i]) std::abort();
    bundle->Unload(true);
    if (bundle->LoadAsset(names.empty() ? "x" : names.front())) std::abort();
    return 0;
}
