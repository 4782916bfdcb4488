/*
 * Counts frames against the real-time clock and writes the truncated average to a label once a
 * period has passed; between reports Update only counts.
 */
#include "devtools/TavikFPSCounter.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"

namespace game {

using namespace engine;

void TavikFPSCounter::Awake() {
    gameObject()->SetActive(false);
}

void TavikFPSCounter::Update() {
    ++m_FpsAccumulator;
    if (Time::realtimeSinceStartup() <= m_FpsNextPeriod) return;
    m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / kPeriod);
    m_FpsAccumulator = 0;
    // The deadline moves by a fixed step, not from the current time, so one late frame does not
    // shift the later ones.
    m_FpsNextPeriod += kPeriod;
    if (m_GuiText) m_GuiText->SetText(fmt::format("{0} FPS", m_CurrentFps));
}

}  // namespace game

using engine::Behaviour;
using game::TavikFPSCounter;
TAVIK_REGISTER(TavikFPSCounter, Behaviour) {
    c.Field("fpsMeasurePeriod", &TavikFPSCounter::fpsMeasurePeriod);
    c.Field("display", &TavikFPSCounter::display);
    c.Field("m_GuiText", &TavikFPSCounter::m_GuiText);
}
