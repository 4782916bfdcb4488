/*
 * Places children in rows and columns sized by their widgets. Reposition makes two passes: the
 * first measures each child and widens its column and row, the second turns the sums of those
 * sizes into positions. Start lays out once, and later layouts come from repositionNow or a direct
 * call.
 */
#include "ui/UITable.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UIScrollView.h"

using namespace engine;

namespace ui {

std::vector<Transform*> UITable::GetChildList() const {
    return LayoutChildren(transform(), hideInactive, sorting, onCustomSort);
}

void UITable::Reposition() {
    // Cleared first, so a request made by an onReposition callback survives until the next Update.
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    size_t n = list.size();
    // At least one column, even with no children, because cols is a divisor below.
    int cols = columns > 0 ? columns : std::max<int>(1, static_cast<int>(n));
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    size_t rows = (n + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols);
    std::vector<Bounds> b(n);
    std::vector<float> colW(static_cast<size_t>(cols), 0), rowH(rows, 0);
    for (size_t i = 0; i < n; ++i) {
        // Bounds of the child's widgets in its own space (a child without widgets is a point).
        auto cb = UIMath::CalculateRelativeWidgetBounds(list[i], list[i], !hideInactive);
        b[i] = cb ? *cb : Bounds(Vector3::zero, Vector3::zero);
        Vector3 s = list[i]->localScale();
        size_t c = i % static_cast<size_t>(cols), r = i / static_cast<size_t>(cols);
        colW[c] = std::max(colW[c], b[i].size().x * s.x);
        rowH[r] = std::max(rowH[r], b[i].size().y * s.y);
    }
    std::vector<float> colX(static_cast<size_t>(cols), 0), rowY(rows, 0);
    // Each cell has padding on both sides: widths 100 and 50 with padding.x = 5 start the columns
    // at 0, 110 and 170.
    for (size_t c = 1; c < colX.size(); ++c) colX[c] = colX[c - 1] + colW[c - 1] + padding.x * 2;
    for (size_t r = 1; r < rowY.size(); ++r) rowY[r] = rowY[r - 1] + rowH[r - 1] + padding.y * 2;
    for (size_t i = 0; i < n; ++i) {
        size_t c = i % static_cast<size_t>(cols), r = i / static_cast<size_t>(cols);
        Vector3 s = list[i]->localScale();
        Vector3 p = list[i]->localPosition();
        // Subtracting the scaled minimum puts the widgets' left edge, not the child's origin, at
        // the cell's padding. With bounds starting at -50, scale 1 and a column at 110, x is 110 +
        // 5 + 50 = 165. With Up, the bottom edges are lined up in the same way. z is kept.
        p.x = colX[c] + padding.x - b[i].min().x * s.x;
        if (direction == Direction::Down)
            p.y = -rowY[r] - padding.y - b[i].max().y * s.y;
        else
            p.y = rowY[r] + padding.y - b[i].min().y * s.y;
        list[i]->SetLocalPosition(p);
    }
    // The search starts at the table's own object and stops at the nearest scroll view above it.
    if (keepWithinPanel)
        for (Transform* t = transform(); t; t = t->parent())
            if (auto* sv = t->gameObject()->GetComponent<UIScrollView>()) {
                sv->RestrictWithinBounds(true);
                break;
            }
    onReposition.Execute();
}

void UITable::Start() {
    Reposition();
}

void UITable::Update() {
    if (repositionNow) Reposition();
}

}  // namespace ui

using ui::UITable;
TAVIK_REGISTER(UITable, ui::UIWidgetContainer) {
    c.Field("columns", &UITable::columns);
    c.Field("direction", &UITable::direction);
    c.Field("sorting", &UITable::sorting);
    c.Field("hideInactive", &UITable::hideInactive);
    c.Field("keepWithinPanel", &UITable::keepWithinPanel);
    c.Field("padding", &UITable::padding);
    c.Field("repositionNow", &UITable::repositionNow);
    c.Field("onReposition", &UITable::onReposition);
    c.Method("Reposition", &UITable::Reposition);
}
