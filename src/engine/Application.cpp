/*
 * Gives static access to the screen and application settings of the current World. Nothing is
 * stored here: the calls go through World::Current(), so the values change with the world that is
 * current, and one must exist for every call except isPlaying.
 */
#include "engine/Application.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

int Screen::width() { return World::Current().screen().width; }
int Screen::height() { return World::Current().screen().height; }
float Screen::dpi() { return World::Current().screen().dpi; }
void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Checked before anything is written, so a call with (0, 720) logs an error and leaves the old
    // width, height and full-screen flag in place.
    if (width <= 0 || height <= 0) {
        Log::Error("SetResolution({}, {}): sizes must be positive", width, height);
        return;
    }
    auto& s = World::Current().screen();
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
}
int Screen::sleepTimeout() { return World::Current().screen().sleepTimeout; }
void Screen::SetSleepTimeout(int t) { World::Current().screen().sleepTimeout = t; }

std::string Application::version() { return World::Current().application().version; }
void Application::SetVersion(std::string v) { World::Current().application().version = std::move(v); }
std::string Application::platform() { return World::Current().application().platform; }
// HasCurrent is asked first, so with no world the answer is false and Current() is not reached.
bool Application::isPlaying() { return World::HasCurrent() && World::Current().application().isPlaying; }
int Application::targetFrameRate() { return World::Current().application().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { World::Current().application().targetFrameRate = fps; }
void Application::Quit() { World::Current().Quit(); }
bool Application::quitRequested() { return World::Current().application().quitRequested; }
bool Application::runInBackground() { return World::Current().application().runInBackground; }
void Application::SetRunInBackground(bool on) { World::Current().application().runInBackground = on; }

}  // namespace engine
