#pragma once
// Lays its children out in cells of cellWidth x cellHeight: along x first (Horizontal) or down y
// first (Vertical), maxPerLine to a line (0: one line), starting at the grid's position and going
// right and down; pivot shifts the whole layout (TopLeft: the first cell's centre at the origin).
// CellSnap only snaps each child to its nearest cell. With hideInactive (the default) inactive
// children take no cell.
//
// Reposition() lays out now; repositionNow asks for it at the next Update. The grid lays out at
// Start too. onReposition runs after each layout; with keepWithinPanel the scroll view above is
// then kept within its bounds.
#include <functional>
#include <vector>

#include "engine/Events.h"
#include "ui/UIMath.h"
#include "ui/UIWidget.h"

namespace engine {
class Transform;
}

namespace ui {

enum class UISorting { None = 0, Alphabetic = 1, Horizontal = 2, Vertical = 3, Custom = 4 };

// Children of `t` in layout order (sorted by `sorting`; inactive ones left out with hideInactive).
std::vector<engine::Transform*> LayoutChildren(
    const engine::Transform* t, bool hideInactive, UISorting sorting,
    const std::function<int(engine::Transform*, engine::Transform*)>& custom);

class UIGrid : public UIWidgetContainer {
public:
    enum class Arrangement { Horizontal = 0, Vertical = 1, CellSnap = 2 };

    Arrangement arrangement = Arrangement::Horizontal;
    UISorting sorting = UISorting::None;
    Pivot pivot = Pivot::TopLeft;
    int maxPerLine = 0;
    float cellWidth = 200;
    float cellHeight = 200;
    bool animateSmoothly = false;  // kept for the game; children move at once
    bool hideInactive = true;
    bool keepWithinPanel = false;
    bool repositionNow = false;
    engine::CallbackList onReposition;
    // For UISorting::Custom: negative, zero or positive like a comparison.
    std::function<int(engine::Transform*, engine::Transform*)> onCustomSort;

    std::vector<engine::Transform*> GetChildList() const;
    void Reposition();
    void ConstrainWithinPanel();

    void Start() override;
    void Update() override;
};

}  // namespace ui
