#pragma once
// Cameras: the view and projection the game reads back (nothing is drawn).
//
// The camera looks along its transform's +Z (left-handed, +Y up). Screen points are pixels with
// (0, 0) at the bottom-left of the camera's pixel rectangle's target (the screen, or the target
// texture); viewport points are 0..1 over the camera's rect; the z of both is the distance along the
// view axis, in world units, from the camera. Plain settings are public members; values with a rule
// (aspect, target texture) go through functions.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    Rect rect{0, 0, 1, 1};  // the part of the target it covers, 0..1
    bool useOcclusionCulling = true;
    bool allowHDR = false;
    // A designer-set target texture by name; Camera::Render into it is counted, nothing drawn.
    std::string targetTextureName;

    // Width / height of the pixel rectangle unless set; ResetAspect goes back to that.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }

    RenderTexture* targetTexture() const;
    void SetTargetTexture(RenderTexture* t);

    // The camera's rect in pixels of its target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // World to camera space: the inverse of the transform's position and rotation (scale ignored).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Matrix4x4::Perspective / Ortho from the settings unless set with SetProjectionMatrix.
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { customProjection_ = false; }

    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;
    Vector3 ScreenToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToScreenPoint(const Vector3& p) const;
    // From the near plane through the point (along the view axis for orthographic cameras).
    Ray ScreenPointToRay(const Vector3& p) const;
    Ray ViewportPointToRay(const Vector3& p) const;

    // Renders on request (cameras with a target texture, disabled ones too): counted, and the
    // render's callbacks run as in the frame's own renders (see DrawBehaviour): onPreCull, the
    // OnWillRenderObject of what it draws, onPreRender. Every enabled camera also renders at the
    // end of each frame; those renders are not counted here.
    void Render();
    int renderCount() const { return renderCount_; }

    // The camera that is rendering now (inside OnWillRenderObject and the camera callbacks); null
    // outside a render.
    static Camera* current();
    // Callbacks of every camera's render in the current World: before it looks at what it draws,
    // and once it has (before it would draw).
    static Event<Camera*>& onPreCull();
    static Event<Camera*>& onPreRender();

    // The first enabled camera tagged "MainCamera" on an active object; null when none.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void OnEnable() override;
    void OnDisable() override;

    // For scene files: rect as [x, y, width, height]; the aspect as set (0 = from the pixel rect).
    Vector4 rectValue() const { return {rect.x, rect.y, rect.width, rect.height}; }
    void SetRectValue(const Vector4& v) { rect = Rect(v.x, v.y, v.z, v.w); }
    float aspectSetting() const { return aspect_; }

private:
    float aspect_ = 0.0f;
    bool customProjection_ = false;
    Matrix4x4 projection_ = Matrix4x4::identity;
    Ref<RenderTexture> targetTexture_;
    int renderCount_ = 0;
};

}  // namespace engine
