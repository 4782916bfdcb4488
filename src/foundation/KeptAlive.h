#pragma once
// Objects that live for the whole run: made by the login scene and kept across scene loads. When
// the login scene is loaded again, its new copies find the live one of their class; each newcomer
// removes its own object, so the class-level accessor (the World's slot of the class) keeps
// answering with the first.
//
//   void Awake() override {
//       if (!KeepAlive(this)) { duplicate_ = true; return; }   // a later copy: do nothing more
//       ...
#include "engine/World.h"

namespace game {

// Registers `self` in its class's slot and keeps its object across scene loads; false (and the
// object on its way out) when a live one of the class is registered already.
template <class T>
bool KeepAlive(T* self) {
    engine::Ref<T>& slot = engine::World::Current().Singleton<T>();
    if (T* live = slot.get(); live && live != self) {
        engine::Destroy(self->gameObject());
        return false;
    }
    slot = self;
    engine::DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace game
