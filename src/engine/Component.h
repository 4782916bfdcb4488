#pragma once
// Components and behaviours: what scene objects are made of, and the callbacks the World calls.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class ClassInfo;
class Collider;
struct Collision;
struct Routine;
struct RoutineState;
class World;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    // The registered class of this component (null for classes that registered nothing).
    const ClassInfo* classInfo() const { return classInfo_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    void SendMessage(std::string_view method, const std::any& arg = {},
                     SendMessageOptions o = SendMessageOptions::RequireReceiver) const;
    void SendMessage(std::string_view method, SendMessageOptions o) const { SendMessage(method, {}, o); }
    void BroadcastMessage(std::string_view method, const std::any& arg = {},
                          SendMessageOptions o = SendMessageOptions::RequireReceiver) const;

    // Marked by Destroy; removed at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    bool destroyPending_ = false;
};

// A component with an enabled flag and the engine's callbacks. Override only what is needed.
class Behaviour : public Component {
public:
    ~Behaviour() override;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifetime and frame callbacks, in the engine's order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { wants_ &= ~kFixed; }
    virtual void Update() { wants_ &= ~kUpdate; }
    virtual void LateUpdate() { wants_ &= ~kLate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics callbacks, delivered in the fixed step to every behaviour of the object.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionStay(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}

    // Routines (see Routine.h). The first step runs at once; the routine stops when the object is
    // deactivated or destroyed.
    struct Coroutine StartCoroutine(Routine routine);
    struct Coroutine StartCoroutine(std::string_view method, const std::any& arg = {});
    void StopCoroutine(const struct Coroutine& c);
    void StopCoroutine(std::string_view method);
    void StopAllCoroutines();

    // Delayed calls by method name, in scaled time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    enum : uint8_t { kUpdate = 1, kFixed = 2, kLate = 4 };
    uint8_t wants_ = kUpdate | kFixed | kLate;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool objectActive_ = false;   // copy of the object's activeInHierarchy, read by the frame loop
    bool parked_ = false;         // waits to start while inactive or disabled (see World::RunStarts)
    bool wokenQueued_ = false;    // parked and queued again since; in the World's woken heap
    int64_t parkKey_ = 0;         // its place among the parked ones
    int worldIndex_ = -1;
    int callIndex_[3] = {-1, -1, -1};  // slots in the World's Update, FixedUpdate, LateUpdate lists
    RoutineState* routines_ = nullptr;  // the routines it started (linked through their states)
    uint32_t invokeEpoch_ = 0;          // delayed calls of an older epoch are cancelled
    uint32_t invokeEntries_ = 0;        // the World's delayed-call entries that name it
};

}  // namespace engine
