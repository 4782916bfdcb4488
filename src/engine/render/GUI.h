#pragma once
// Immediate-mode GUI drawing, as called from DrawBehaviour::OnGUI. Nothing is drawn: every call of
// the frame's GUI pass is recorded (GUI::drawCalls(), kept until the next pass), with the drawing
// matrix and colour it was made with, so tests can read what would be on the screen.
//
// Coordinates are GUI points: (0, 0) at the top-left of the screen, y down, Screen::width() by
// Screen::height(). GUI::matrix() maps them to the screen; it is the identity at the start of
// every OnGUI call. GUIUtility::RotateAroundPivot(angle, pivot) turns what is drawn after it by
// `angle` degrees about the pivot (a GUI point): clockwise on the screen for a positive angle, as
// y points down. Calls outside the GUI pass are ignored (with a warning, once per World).
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Texture;

enum class ScaleMode { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 };

struct GuiDrawCall {
    enum class Kind { Texture, Label };
    Kind kind = Kind::Texture;
    Ref<Texture> texture;
    std::string text;
    Rect position;
    Matrix4x4 matrix = Matrix4x4::identity;
    Color color{1, 1, 1, 1};
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool alphaBlend = true;

    // The rectangle's corners through the matrix: top-left, top-right, bottom-right, bottom-left.
    std::array<Vector2, 4> Corners() const;
    // How far the matrix turns what it draws, in degrees (clockwise on the screen), in (-180, 180].
    float Rotation() const;
};

class GUI {
public:
    static Matrix4x4 matrix();
    static void SetMatrix(const Matrix4x4& m);
    static Color color();
    static void SetColor(const Color& c);

    static void DrawTexture(const Rect& position, Texture* image, ScaleMode scaleMode = ScaleMode::StretchToFill,
                            bool alphaBlend = true);
    static void Label(const Rect& position, std::string text);

    // What the last GUI pass drew, in order.
    static const std::vector<GuiDrawCall>& drawCalls();
    // True while the GUI pass runs.
    static bool inGuiPass();
};

class GUIUtility {
public:
    static void RotateAroundPivot(float angle, const Vector2& pivot);
    static void ScaleAroundPivot(const Vector2& scale, const Vector2& pivot);
};

}  // namespace engine
