#pragma once
// Types a label's text out: the whole text takes `amountTime` seconds, whatever its length. While
// the game runs slower than real time (time scale below 1) it counts real frame time.
#include <string>

#include "engine/Object.h"
#include "ui/UILabel.h"

namespace game {

class AutoType : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> m_label;
    std::string context;
    float amountTime = 1;
    float timeWait = 0.01f;
    float timer = 0;

    void SetText(const std::string& text, bool startNow);
    void Reset();

    void Awake() override;
    void Start() override { Reset(); }
    void Update() override;
};

}  // namespace game
