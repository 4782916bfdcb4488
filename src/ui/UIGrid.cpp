/*
 * Collects the children of a grid in sorted order, then places them in cells or snaps them to the
 * nearest cell. Start lays out once; after that, setting repositionNow makes the next Update do
 * it, so several requests before that Update cost one layout. Reposition can also be called
 * directly. LayoutChildren is a free function that takes the options as arguments and does not
 * depend on the grid.
 */
#include "ui/UIGrid.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UIScrollView.h"

using namespace engine;

namespace ui {

std::vector<Transform*> LayoutChildren(const Transform* t, bool hideInactive, UISorting sorting,
                                       const std::function<int(Transform*, Transform*)>& custom) {
    std::vector<Transform*> list;
    for (Transform* ch : t->children()) {
        // An object waiting to be destroyed can still be in the child list and would take up a
        // cell.
        if (ch->gameObject()->destroyPending()) continue;
        // Tests the child's own flag, so children of a grid that is itself hidden are still laid
        // out.
        if (hideInactive && !ch->gameObject()->activeSelf()) continue;
        list.push_back(ch);
    }
    switch (sorting) {
        case UISorting::None:
            break;
        case UISorting::Alphabetic:
            // The sorts are stable: children that compare equal keep their child order.
            std::stable_sort(list.begin(), list.end(),
                             [](Transform* a, Transform* b) { return a->name() < b->name(); });
            break;
        case UISorting::Horizontal:
            std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) {
                return a->localPosition().x < b->localPosition().x;
            });
            break;
        case UISorting::Vertical:
            std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) {
                // Larger y comes first, which orders the list from top to bottom.
                return a->localPosition().y > b->localPosition().y;
            });
            break;
        case UISorting::Custom:
            // The function returns a negative number when a goes before b, and must order
            // consistently. Without one, child order stays.
            if (custom)
                std::stable_sort(list.begin(), list.end(),
                                 [&](Transform* a, Transform* b) { return custom(a, b) < 0; });
            break;
    }
    return list;
}

std::vector<Transform*> UIGrid::GetChildList() const {
    return LayoutChildren(transform(), hideInactive, sorting, onCustomSort);
}

void UIGrid::Reposition() {
    // Cleared first, so a request made by an onReposition callback survives for the next Update.
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    if (arrangement == Arrangement::CellSnap) {
        for (Transform* t : list) {
            Vector3 p = t->localPosition();
            // With a width of 100, x = 130 snaps to 100 and 160 to 200. A size of 0 leaves that
            // axis alone and avoids dividing by zero. Two children may land on one cell.
            if (cellWidth > 0) p.x = Mathf::Round(p.x / cellWidth) * cellWidth;
            if (cellHeight > 0) p.y = Mathf::Round(p.y / cellHeight) * cellHeight;
            t->SetLocalPosition(p);
        }
    } else {
        int x = 0, y = 0, maxX = 0, maxY = 0;
        std::vector<Vector3> cells;
        cells.reserve(list.size());
        for (Transform* t : list) {
            float z = t->localPosition().z;
            cells.emplace_back(cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), z);
            // Taken before the counters advance, so a line that has just been filled does not
            // count an empty one after it.
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            if (arrangement == Arrangement::Horizontal) {
                // The increment stands first so that it runs even when maxPerLine is 0, which
                // gives one endless line. With 3 per line, five children fill (0,0), (1,0), (2,0),
                // (0,1) and (1,1).
                if (++x >= maxPerLine && maxPerLine > 0) {
                    x = 0;
                    ++y;
                }
            } else {
                if (++y >= maxPerLine && maxPerLine > 0) {
                    y = 0;
                    ++x;
                }
            }
        }
        // The pivot picks the point of the layout (between the outer cell centres) at the origin.
        Vector2 po = PivotOffset(pivot);
        // With maxX 2, maxY 1, cells of 100 by 100 and an offset of (0.5, 0.5), fx is 100 and fy
        // is -50: columns land at -100, 0 and 100, rows at 50 and -50.
        float fx = Mathf::LerpUnclamped(0, static_cast<float>(maxX) * cellWidth, po.x);
        float fy = Mathf::LerpUnclamped(-static_cast<float>(maxY) * cellHeight, 0, po.y);
        for (size_t i = 0; i < list.size(); ++i) {
            Vector3 p = cells[i];
            p.x -= fx;
            p.y -= fy;
            list[i]->SetLocalPosition(p);
        }
    }
    // Comes after the children have moved, so the scroll view is restricted against the new
    // layout; the callbacks run last and see the final positions.
    if (keepWithinPanel) ConstrainWithinPanel();
    onReposition.Execute();
}

// Uses the nearest scroll view at or above the grid and does nothing when there is none.
void UIGrid::ConstrainWithinPanel() {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* sv = t->gameObject()->GetComponent<UIScrollView>()) {
            sv->RestrictWithinBounds(true);
            return;
        }
}

void UIGrid::Start() {
    Reposition();
}

void UIGrid::Update() {
    if (repositionNow) Reposition();
}

}  // namespace ui

using ui::UIGrid;
TAVIK_REGISTER(UIGrid, ui::UIWidgetContainer) {
    c.Field("arrangement", &UIGrid::arrangement);
    c.Field("sorting", &UIGrid::sorting);
    c.Field("pivot", &UIGrid::pivot);
    c.Field("maxPerLine", &UIGrid::maxPerLine);
    c.Field("cellWidth", &UIGrid::cellWidth);
    c.Field("cellHeight", &UIGrid::cellHeight);
    c.Field("animateSmoothly", &UIGrid::animateSmoothly);
    c.Field("hideInactive", &UIGrid::hideInactive);
    c.Field("keepWithinPanel", &UIGrid::keepWithinPanel);
    c.Field("repositionNow", &UIGrid::repositionNow);
    c.Field("onReposition", &UIGrid::onReposition);
    c.Method("Reposition", &UIGrid::Reposition);
}
