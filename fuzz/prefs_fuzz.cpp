// The device preference file as the store reads it at start-up: any bytes in the file must give a
// store (empty or with the good entries), and the first write must keep every value read, so that
// a second start reads the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto file = fuzz::ScratchDir() / "prefs.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    std::size_t kept = 0;
    {
        engine::PreferenceStore store(file);
        (void)store.GetInt("Level");
        (void)store.GetFloat("Sensitivity");
        (void)store.GetString("Language");
        (void)store.HasKey("");
        if (!store.SetInt("fuzz.written", 7)) std::abort();
        if (store.hasUnsavedCorruptFile()) std::abort();  // copied aside by the write
        kept = store.size();
    }
    engine::PreferenceStore again(file);
    if (again.size() != kept || again.GetInt("fuzz.written") != 7 || again.hasUnsavedCorruptFile()) std::abort();
    return 0;
}
