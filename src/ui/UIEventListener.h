#pragma once
// Code hooks for the touch events of one object: UIEventListener::Get(go)->onClick = ...
// (the listener is added when the object has none). Each hook receives the object.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace ui {

class UIEventListener : public engine::Behaviour {
public:
    std::function<void(engine::GameObject*)> onClick;
    std::function<void(engine::GameObject*, bool)> onPress;
    std::function<void(engine::GameObject*, bool)> onSelect;
    std::function<void(engine::GameObject*)> onDragStart;
    std::function<void(engine::GameObject*, engine::Vector2)> onDrag;
    std::function<void(engine::GameObject*)> onDragEnd;
    std::function<void(engine::GameObject*, engine::GameObject*)> onDrop;

    static UIEventListener* Get(engine::GameObject* go);

    void OnClick();
    void OnPress(bool pressed);
    void OnSelect(bool selected);
    void OnDragStart();
    void OnDrag(engine::Vector2 delta);
    void OnDragEnd();
    void OnDrop(engine::GameObject* dropped);
};

}  // namespace ui
