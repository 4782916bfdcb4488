/*
 * Reveals a label's text by giving it a longer prefix each frame. Reset clears the label and
 * rewinds the timer; Update then derives the visible length from the elapsed time until amountTime
 * is reached.
 */
#include "foundation/AutoType.h"

#include <algorithm>
#include <cmath>

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "platform/Text.h"

using namespace engine;

namespace game {

namespace {
// The first `n` characters (UTF-16 units, as the runtime counts them) of `s`.
std::string Prefix(const std::string& s, std::size_t n) {
    // Cutting the UTF-8 bytes directly could split a multi-byte character.
    std::u16string u = platform::Utf8ToUtf16(s);
    if (n >= u.size()) return s;
    return platform::Utf16ToUtf8(std::u16string_view(u).substr(0, n));
}
}  // namespace

void AutoType::Awake() {
    if (!m_label) m_label = gameObject()->GetComponent<ui::UILabel>();
}

void AutoType::SetText(const std::string& text, bool startNow) {
    context = text;
    if (startNow) Reset();
}

void AutoType::Reset() {
    if (m_label) m_label->SetText("");
    // An empty text would make the division below one by zero.
    if (context.empty()) return;
    timeWait = amountTime / static_cast<float>(platform::Utf16Length(context));
    timer = 0;
}

void AutoType::Update() {
    if (timer >= amountTime) return;
    const std::size_t len = platform::Utf16Length(context);
    // Ten characters over 1 s give a timeWait of 0.1, so at 0.25 s the ceiling of 2.5 shows three.
    const double shown = timeWait > 0 ? std::ceil(timer / timeWait) : static_cast<double>(len);
    const std::size_t n = std::min(len, static_cast<std::size_t>(std::max(0.0, shown)));
    if (m_label) m_label->SetText(Prefix(context, n));
    timer += Time::timeScale() < 1 ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The next Update returns at once, so the full text must be set in this frame.
    if (timer >= amountTime && m_label) m_label->SetText(context);
}

}  // namespace game

using game::AutoType;
TAVIK_REGISTER(AutoType, Behaviour) {
    c.Field("m_label", &AutoType::m_label);
    c.Field("context", &AutoType::context);
    c.Field("amountTime", &AutoType::amountTime);
    c.Method("Reset", &AutoType::Reset);
}
