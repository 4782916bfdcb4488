#pragma once
// Lays its children out in a table of `columns` columns (0: one row), each cell as big as the
// widgets of its child: a column is as wide as its widest child, a row as high as its highest,
// with `padding` around every cell. Rows go down (or up). Children are placed so the top-left of
// their widgets' bounds sits at the top-left of their cell. Inactive children are left out with
// hideInactive; repositionNow asks for a layout at the next Update; onReposition runs after each.
#include <functional>
#include <vector>

#include "engine/Events.h"
#include "engine/Math.h"
#include "ui/UIGrid.h"

namespace ui {

class UITable : public UIWidgetContainer {
public:
    enum class Direction { Down = 0, Up = 1 };

    int columns = 0;
    Direction direction = Direction::Down;
    UISorting sorting = UISorting::None;
    bool hideInactive = true;
    bool keepWithinPanel = false;
    engine::Vector2 padding;
    bool repositionNow = false;
    engine::CallbackList onReposition;
    std::function<int(engine::Transform*, engine::Transform*)> onCustomSort;

    std::vector<engine::Transform*> GetChildList() const;
    void Reposition();

    void Start() override;
    void Update() override;
};

}  // namespace ui
