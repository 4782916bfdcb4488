#pragma once
// What the agents' cover searches share in a scene:
//   - an index of each list of cover nodes by place (CoverNodeGrid), so that a search looks at the
//     nodes nearest the agent first and stops at the first that fits;
//   - the frame's line tests (CoverLineTests), a bounded number shared in turn among the agents
//     whose searches need them: a search that may not test waits for a later frame, finding
//     nothing now (a scene of a few agents never comes near the bound).
// A node's line tests against a target are kept on the node while nothing its layers hold moved
// (CoverNodeScript::ValidCoverCheckKept), so agents searching for the same target share them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace game {

class CoverNodeScript;
class CoverFinderScript;

// The nodes of one list (a finder's coverNodeScripts), in square cells of the ground plane.
class CoverNodeGrid {
public:
    CoverNodeGrid(const std::vector<engine::Ref<CoverNodeScript>>& nodes, uint64_t nodesMoved);

    // Whether this grid is of exactly these handles, in this order, with the nodes where they were
    // when it was made.
    bool Indexes(const std::vector<engine::Ref<CoverNodeScript>>& nodes, uint64_t nodesMoved) const;
    // Some node of the list stands nowhere (a position that is not finite): its searches walk the
    // list in order.
    bool unordered() const { return unordered_; }
    uint64_t nodesMoved() const { return nodesMoved_; }

    // The live nodes that `keep` accepts, nearest `from` first by squared distance (ties in the
    // list's order): visit(node, sqrDistance) for each until it returns true.
    template <class Keep, class Visit>
    void NearestFirst(const engine::Vector3& from, Keep&& keep, Visit&& visit) const;

private:
    struct Entry {
        engine::Ref<CoverNodeScript> node;
        engine::Vector3 position;
        uint32_t index = 0;  // in the list
    };
    struct Near {
        float sqrDistance;
        uint32_t index;
        uint32_t entry;
        // The heap's order: the top is the nearest, the first in the list among equals.
        bool operator<(const Near& o) const {
            return sqrDistance != o.sqrDistance ? sqrDistance > o.sqrDistance : index > o.index;
        }
    };
    template <class Keep>
    void Gather(int cx, int cz, int r, const engine::Vector3& from, Keep& keep, std::vector<Near>& heap) const;

    std::vector<std::byte> listBytes_;  // the list's handles as they were
    uint64_t nodesMoved_ = 0;
    bool unordered_ = false;
    float minX_ = 0, minZ_ = 0, cell_ = 1;
    int nx_ = 1, nz_ = 1;
    std::vector<uint32_t> cellStart_;  // entries_[cellStart_[c] .. cellStart_[c + 1]) lie in cell c
    std::vector<Entry> entries_;
    static thread_local std::vector<Near> heap_;
};

// The scene's grids of node lists and the frame's line tests of cover searches.
class CoverSearchShared final : public engine::EngineSystem {
public:
    // The line tests that the cover searches of one frame may make together, beyond the search
    // that crosses the bound and the search whose turn it is.
    static constexpr int kLineTestsPerFrame = 2048;

    explicit CoverSearchShared(engine::World&) {}
    static CoverSearchShared& Current();

    // A grid of `nodes`, shared by every finder with the same list while no node moved.
    std::shared_ptr<const CoverNodeGrid> GridOf(const std::vector<engine::Ref<CoverNodeScript>>& nodes);
    uint64_t nodesMoved() const { return nodesMoved_; }
    void NodeMoved() { ++nodesMoved_; }

    // Whether `finder`'s search may make line tests in this frame. Asked once by a search, before
    // its first line test that no kept answer gives; a search let in makes all it needs. While the
    // frame's bound holds, searches are let in as they come; past it, a search waits its turn
    // (the first to wait is let in every frame, the others while the frame's tests are under the
    // bound), and while any wait, a search that did not wait queues behind them.
    bool MayTest(CoverFinderScript& finder);
    void Tested(int count) { spent_ += count; }
    int spentThisFrame() const { return spent_; }
    // Searches that had to wait, since the scene began.
    uint64_t waits() const { return waits_; }
    size_t waiting() const { return queue_.size(); }

private:
    struct Waiting {
        uint64_t ticket;
        engine::Ref<CoverFinderScript> finder;
    };
    void NewFrame(int64_t frame);

    std::vector<std::shared_ptr<const CoverNodeGrid>> grids_;
    uint64_t nodesMoved_ = 0;
    int64_t frame_ = -1;
    int spent_ = 0;
    std::deque<Waiting> queue_;
    uint64_t nextTicket_ = 0;
    uint64_t waits_ = 0;
    bool warned_ = false;
};

// One search's line tests: the nodes' kept answers, and the frame's share of new ones.
class CoverLineTests {
public:
    CoverLineTests(CoverFinderScript& finder, const engine::Vector3& target);
    ~CoverLineTests();
    CoverLineTests(const CoverLineTests&) = delete;
    CoverLineTests& operator=(const CoverLineTests&) = delete;

    // Whether the search may make line tests (asked of the frame's share once); false: it waits.
    bool Allowed();
    // `node`'s ValidCoverCheck against the target; false, with waiting() set, when it needed a line
    // test the search may not make.
    bool Valid(const CoverNodeScript& node);
    // A line test of the search itself (counted; the search must be Allowed).
    bool Linecast(const engine::Vector3& from, const engine::Vector3& to, uint32_t layerMask);
    bool Raycast(const engine::Vector3& from, const engine::Vector3& dir, float distance, uint32_t layerMask);
    bool waiting() const { return state_ == kWaits; }

private:
    uint64_t VersionOf(uint32_t layerMask);
    enum State : uint8_t { kNotAsked, kLetIn, kWaits };
    CoverFinderScript& finder_;
    engine::Vector3 target_;
    State state_ = kNotAsked;
    int made_ = 0;
    bool triggers_ = true;
    uint32_t masks_[4] = {};
    uint64_t versions_[4] = {};
    int knownMasks_ = 0;
};

// ---- template members

template <class Keep>
void CoverNodeGrid::Gather(int cx, int cz, int r, const engine::Vector3& from, Keep& keep,
                           std::vector<Near>& heap) const {
    auto cellAt = [&](int x, int z) {
        if (x < 0 || z < 0 || x >= nx_ || z >= nz_) return;
        const size_t c = static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
        for (uint32_t e = cellStart_[c]; e < cellStart_[c + 1]; ++e) {
            const Entry& en = entries_[e];
            CoverNodeScript* node = en.node.get();
            if (!node || !keep(node)) continue;
            heap.push_back({(en.position - from).sqrMagnitude(), en.index, e});
            std::push_heap(heap.begin(), heap.end());
        }
    };
    if (r == 0) {
        cellAt(cx, cz);
        return;
    }
    // The ring of cells r away, clipped to the grid.
    const int z0 = cz - r, z1 = cz + r, x0 = cx - r, x1 = cx + r;
    const int xa = std::max(x0, 0), xb = std::min(x1, nx_ - 1);
    if (z0 >= 0 && z0 < nz_)
        for (int x = xa; x <= xb; ++x) cellAt(x, z0);
    if (z1 >= 0 && z1 < nz_)
        for (int x = xa; x <= xb; ++x) cellAt(x, z1);
    const int za = std::max(z0 + 1, 0), zb = std::min(z1 - 1, nz_ - 1);
    if (x0 >= 0 && x0 < nx_)
        for (int z = za; z <= zb; ++z) cellAt(x0, z);
    if (x1 >= 0 && x1 < nx_)
        for (int z = za; z <= zb; ++z) cellAt(x1, z);
}

template <class Keep, class Visit>
void CoverNodeGrid::NearestFirst(const engine::Vector3& from, Keep&& keep, Visit&& visit) const {
    std::vector<Near> h;
    h.swap(heap_);  // the thread's scratch (a visit that searched again would make its own)
    h.clear();
    // Visits what lies nearer than `bound` (everything left when `all`); true once visit stopped.
    auto popNearer = [&](float bound, bool all) {
        while (!h.empty() && (all || h.front().sqrDistance < bound)) {
            std::pop_heap(h.begin(), h.end());
            const Near n = h.back();
            h.pop_back();
            if (visit(entries_[n.entry].node.get(), n.sqrDistance)) return true;
        }
        return false;
    };
    // The cell of `from` (outside the grid too), kept to a range where the rings stay countable.
    const float fx = std::clamp((from.x - minX_) / cell_, -1e6f, 1e6f);
    const float fz = std::clamp((from.z - minZ_) / cell_, -1e6f, 1e6f);
    const int cx = static_cast<int>(std::floor(fx)), cz = static_cast<int>(std::floor(fz));
    // How far `from` is from the sides of its own cell: the cells r rings away lie at least
    // edge + (r - 1) cells away on the ground, and so in space.
    const float ox = (fx - static_cast<float>(cx)) * cell_, oz = (fz - static_cast<float>(cz)) * cell_;
    const float edge = std::max(0.0f, std::min({ox, cell_ - ox, oz, cell_ - oz}));
    const int first = std::max({0, -cx, cx - (nx_ - 1), -cz, cz - (nz_ - 1)});
    const int last = std::max({cx, nx_ - 1 - cx, cz, nz_ - 1 - cz, first});
    bool stopped = false;
    for (int r = first; r <= last && !stopped; ++r) {
        if (r > 0) {
            // A little short of the rings' distance, for the rounding of the squared distances.
            const float lb = (edge + static_cast<float>(r - 1) * cell_) * (1 - 1e-4f) - 1e-3f;
            stopped = lb > 0 && popNearer(lb * lb, false);
        }
        if (!stopped) Gather(cx, cz, r, from, keep, h);
    }
    if (!stopped) popNearer(0, true);
    h.clear();
    heap_.swap(h);
}

}  // namespace game
