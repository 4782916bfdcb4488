/*
 * Numbers objects from 1 and clears their life record on destruction, emptying handles.
 */
#include "engine/Object.h"

namespace engine {
namespace {
int g_nextId = 1;
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<detail::Life>()) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }

}  // namespace engine
