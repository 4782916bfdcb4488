#pragma once
// Building objects from their JSON description, and writing objects back (clones).
//
// One object:
//   {"name": "Door", "tag": "Untagged", "layer": 0 | "Level Parts", "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] | [x, y, z, w], "scale": [x, y, z],
//    "components": [{"type": "ClassName", "enabled": true, "fields": {"speed": 2}}],
//    "children": [ ...objects... ]}
// An object may instead be an instance of a template: {"template": "Prefabs/Enemy", "name": ...,
// "position": ...} (name, tag, layer, active and pose override the template's; "children" add;
// "components" set fields of the instance's first component of each type, or add one it lacks).
// Field values that point at objects: {"ref": "Root/Child"} (a path from the top objects of the same
// file), {"asset": "Prefabs/Bullet"} (a template), null.
// A scene file is {"objects": [...]}; a template file is {"prefab": {...one object...}}.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

// Builds the objects and activates them (Awake, OnEnable) once all fields and references are set.
std::vector<GameObject*> BuildObjects(const nlohmann::json& objects, Scene* scene, Transform* parent,
                                      const std::string& source);
GameObject* BuildObject(const nlohmann::json& object, Scene* scene, Transform* parent, const std::string& source,
                        bool activate = true);
// The same, telling `built` of the object once it stands and before the references of its fields
// resolve (so that a template can be found by a reference to itself).
GameObject* BuildObject(const nlohmann::json& object, Scene* scene, Transform* parent,
                        const std::string& source, bool activate,
                        const std::function<void(GameObject*)>& built);
// The current state of an object and its children, in the same form.
nlohmann::json SaveObject(const GameObject* root);

}  // namespace engine
