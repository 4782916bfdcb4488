/*
 * Converts points between world, viewport and screen space, and hands camera renders to the render
 * system. World points pass through the view and projection matrices to the viewport, then through
 * the pixel rectangle to the screen; the way back undoes these steps in reverse order. No matrix
 * is cached from the settings, so a changed transform or setting shows in the next call. Enabling
 * and disabling keep the render system's camera list current, and main and allCameras search that
 * list.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {

RenderTexture* Camera::targetTexture() const { return targetTexture_.get(); }
void Camera::SetTargetTexture(RenderTexture* t) { targetTexture_ = t; }

Rect Camera::pixelRect() const {
    float w, h;
    if (RenderTexture* t = targetTexture_.get()) {
        w = static_cast<float>(t->width());
        h = static_cast<float>(t->height());
    } else {
        w = static_cast<float>(Screen::width());
        h = static_cast<float>(Screen::height());
    }
    // The edges are clamped, not the size, so a rect that hangs over the target loses only the
    // part outside. With x 0.5 and width 1 on a target 800 pixels wide, the edges become 0.5 and
    // 1, giving x 400 and width 400.
    float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    Rect r = pixelRect();
    // An empty pixel rectangle gives 1, which keeps a division by zero out of the ratio.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Moves the camera to the origin first, then undoes its rotation; swapped, the world-space
    // offset would be applied to points already turned.
    return Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) * Matrix4x4::Translate(-t->position());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    float a = aspect();
    if (orthographic) {
        float s = orthographicSize;
        // With size 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
        return Matrix4x4::Ortho(-s * a, s * a, -s, s, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    projection_ = m;
    customProjection_ = true;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(p);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    float w = clip.w;
    // In perspective, a point level with the eye has w near 0; the tiny replacement keeps the sign
    // and avoids dividing by zero.
    if (std::abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    // z is the view depth, not the projected one, because ViewportToWorldPoint takes it back as a
    // distance.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    // The points of this viewport position on the near and the far plane, in camera space; the
    // wanted point is where that line reaches depth p.z (for perspective the line meets the eye).
    Matrix4x4 inv = projectionMatrix().inverse();
    float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
    Vector3 qn = inv.MultiplyPoint({nx, ny, -1.0f});
    Vector3 qf = inv.MultiplyPoint({nx, ny, 1.0f});
    float dz = qf.z - qn.z;
    // With the planes at 1 and 101, a depth of 51 gives t 0.5. t is not clamped, so depths outside
    // the planes extrapolate along the same line.
    float t = std::abs(dz) > 1e-12f ? (p.z - qn.z) / dz : 0.0f;
    Vector3 view = qn + (qf - qn) * t;
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(const Vector3& p) const {
    Vector3 origin = ViewportToWorldPoint({p.x, p.y, nearClipPlane});
    Vector3 far = ViewportToWorldPoint({p.x, p.y, farClipPlane});
    Vector3 dir = far - origin;
    // Equal near and far planes leave no direction between the two points, so the view axis is
    // used.
    if (dir.sqrMagnitude() < 1e-12f) dir = transform()->forward();
    return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (RenderSystem* rs = RenderSystem::Find())
        for (Camera* c : rs->cameras())
            if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::Render() {
    // Counted first, so callbacks run by this render already see the new total.
    ++renderCount_;
    RenderSystem::Current().RenderCamera(this);
}

Camera* Camera::current() {
    RenderSystem* rs = RenderSystem::Find();
    return rs ? rs->current() : nullptr;
}

Event<Camera*>& Camera::onPreCull() { return RenderSystem::Current().onPreCull(); }
Event<Camera*>& Camera::onPreRender() { return RenderSystem::Current().onPreRender(); }

Camera* Camera::main() {
    // Asked many times a frame (every agent's name panel and marker): the list as it stands.
    RenderSystem* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    for (const Ref<Camera>& r : rs->cameraSlots())
        if (Camera* c = r.get(); c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() { RenderSystem::Current().Add(this); }
void Camera::OnDisable() {
    // Find instead of Current, so disabling without a render system does nothing.
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

TAVIK_REGISTER(Camera, Behaviour) {
    c.Field("fieldOfView", &Camera::fieldOfView);
    c.Field("nearClipPlane", &Camera::nearClipPlane);
    c.Field("farClipPlane", &Camera::farClipPlane);
    c.Field("orthographic", &Camera::orthographic);
    c.Field("orthographicSize", &Camera::orthographicSize);
    c.Field("cullingMask", &Camera::cullingMask);
    c.Field("depth", &Camera::depth);
    c.Field("clearFlags", &Camera::clearFlags);
    c.Field("backgroundColor", &Camera::backgroundColor);
    c.Property("rect", &Camera::rectValue, &Camera::SetRectValue);
    c.Field("useOcclusionCulling", &Camera::useOcclusionCulling);
    c.Field("allowHDR", &Camera::allowHDR);
    c.Field("targetTexture", &Camera::targetTextureName);
    // Exposes the raw setting, not aspect(), so an automatic 0 does not turn into a fixed ratio.
    c.Property("aspect", &Camera::aspectSetting, &Camera::SetAspect);
    c.Method("Render", &Camera::Render);
    c.Method("ResetAspect", &Camera::ResetAspect);
}

}  // namespace engine
