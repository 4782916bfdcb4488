/*
 * Declares two all-static classes that hold no data of their own; the values live in the current
 * World. SetResolution accepts only positive sizes and otherwise changes nothing, and isPlaying
 * may be asked without a world.
 */
#pragma once
// Screen and application state, as the game reads and sets it.
#include <string>

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height, bool fullScreen);
    static int sleepTimeout();
    static void SetSleepTimeout(int t);
};

class Application {
public:
    static std::string version();
    static void SetVersion(std::string v);
    static std::string platform();
    static bool isPlaying();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static void Quit();
    static bool quitRequested();
    static bool runInBackground();
    static void SetRunInBackground(bool on);
};

}  // namespace engine
