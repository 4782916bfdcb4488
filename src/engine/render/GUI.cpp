/*
 * Records immediate-mode GUI calls into the current World's RenderSystem state instead of drawing
 * them. Draw calls go through Drawing(), which lets them in only while the pass flag is set, and
 * each stores the matrix and colour in force at that moment. The matrix and colour accessors use
 * State() alone, so they also work outside the pass and fall back to defaults when no World is
 * current.
 */
#include "engine/render/GUI.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/render/DrawBehaviour.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

RenderSystem::GuiState* State() {
    if (!World::HasCurrent()) return nullptr;
    return &RenderSystem::Current().gui();
}

// The state to draw with, or null (with a warning once) outside the GUI pass.
RenderSystem::GuiState* Drawing(const char* what) {
    RenderSystem::GuiState* g = State();
    if (g && g->inPass) return g;
    // One flag serves every kind of call, so after an ignored Label a later ignored DrawTexture
    // logs nothing.
    if (g && !g->warned) {
        g->warned = true;
        Log::Warn("GUI::{} outside OnGUI is ignored", what);
    }
    return nullptr;
}

// The rightmost factor acts first: the pivot moves to the origin, m applies, then the pivot moves
// back. With pivot x 10 and scale 2, x 15 becomes 5, then 10, then 20.
Matrix4x4 Around(const Vector2& pivot, const Matrix4x4& m) {
    return Matrix4x4::Translate(Vector3(pivot.x, pivot.y, 0)) * m * Matrix4x4::Translate(Vector3(-pivot.x, -pivot.y, 0));
}

}  // namespace

DrawBehaviour::DrawBehaviour() { RenderSystem::Current().Add(this); }

std::array<Vector2, 4> GuiDrawCall::Corners() const {
    const Rect& r = position;
    const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0},
                                {r.xMin(), r.yMax(), 0}};
    std::array<Vector2, 4> out;
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = matrix.MultiplyPoint3x4(corners[i]);
        out[static_cast<size_t>(i)] = {p.x, p.y};
    }
    return out;
}

float GuiDrawCall::Rotation() const {
    // The first column is where the x axis lands, so a uniform positive scale cancels out in the
    // ratio.
    float a = std::atan2(matrix(1, 0), matrix(0, 0)) * Mathf::Rad2Deg;
    // atan2 gives -180 for a negative zero sine; folding it keeps a half turn at 180.
    if (a <= -180.0f) a += 360.0f;
    return a;
}

Matrix4x4 GUI::matrix() {
    RenderSystem::GuiState* g = State();
    return g ? g->matrix : Matrix4x4::identity;
}

void GUI::SetMatrix(const Matrix4x4& m) {
    if (RenderSystem::GuiState* g = State()) g->matrix = m;
}

Color GUI::color() {
    RenderSystem::GuiState* g = State();
    return g ? g->color : Color(1, 1, 1, 1);
}

void GUI::SetColor(const Color& c) {
    if (RenderSystem::GuiState* g = State()) g->color = c;
}

void GUI::DrawTexture(const Rect& position, Texture* image, ScaleMode scaleMode, bool alphaBlend) {
    RenderSystem::GuiState* g = Drawing("DrawTexture");
    if (!g) return;
    if (!image) {
        Log::Warn("GUI::DrawTexture without a texture");
        return;
    }
    GuiDrawCall call;
    call.texture = image;
    call.position = position;
    call.matrix = g->matrix;
    call.color = g->color;
    call.scaleMode = scaleMode;
    call.alphaBlend = alphaBlend;
    g->calls.push_back(std::move(call));
}

void GUI::Label(const Rect& position, std::string text) {
    RenderSystem::GuiState* g = Drawing("Label");
    if (!g) return;
    GuiDrawCall call;
    call.kind = GuiDrawCall::Kind::Label;
    call.text = std::move(text);
    call.position = position;
    call.matrix = g->matrix;
    call.color = g->color;
    g->calls.push_back(std::move(call));
}

const std::vector<GuiDrawCall>& GUI::drawCalls() {
    // Gives the returned reference something lasting to refer to when no World is current.
    static const std::vector<GuiDrawCall> none;
    RenderSystem::GuiState* g = State();
    return g ? g->calls : none;
}

bool GUI::inGuiPass() {
    RenderSystem::GuiState* g = State();
    return g && g->inPass;
}

void GUIUtility::RotateAroundPivot(float angle, const Vector2& pivot) {
    RenderSystem::GuiState* g = State();
    if (!g) return;
    // Multiplying on the left applies the turn after the existing matrix, so the pivot is not
    // itself moved by earlier turns or scales.
    g->matrix = Around(pivot, Matrix4x4::Rotate(Quaternion::Euler(0, 0, angle))) * g->matrix;
}

void GUIUtility::ScaleAroundPivot(const Vector2& scale, const Vector2& pivot) {
    RenderSystem::GuiState* g = State();
    if (!g) return;
    g->matrix = Around(pivot, Matrix4x4::Scale(Vector3(scale.x, scale.y, 1))) * g->matrix;
}

}  // namespace engine
