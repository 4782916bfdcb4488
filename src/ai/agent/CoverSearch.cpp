/*
 * Lets cover searches share node grids and bounds the line tests they make in a frame. A
 * CoverLineTests object serves one search: Valid first tries the answer kept on the node, and only
 * a miss leads through Allowed to MayTest, which lets the search in or queues its finder. The
 * destructor reports the tests made, so the frame's tally grows when a search ends, not while it
 * runs. CoverSearchShared keeps the grids, the count of node moves, the tally and the queue
 * between searches.
 */
#include "ai/agent/CoverSearch.h"

#include <cstring>

#include "ai/agent/CoverFinderScript.h"
#include "ai/agent/CoverNodeScript.h"
#include "engine/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

using namespace engine;

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The raw handle bytes serve as the grid's fingerprint of the list: Indexes can compare them
// without resolving a single node.
std::vector<std::byte> BytesOf(const std::vector<Ref<CoverNodeScript>>& nodes) {
    std::vector<std::byte> out(nodes.size() * sizeof(Ref<CoverNodeScript>));
    if (!out.empty()) std::memcpy(out.data(), nodes.data(), out.size());
    return out;
}

}  // namespace

thread_local std::vector<CoverNodeGrid::Near> CoverNodeGrid::heap_;

// ------------------------------------------------------------------ the grid

CoverNodeGrid::CoverNodeGrid(const std::vector<Ref<CoverNodeScript>>& nodes, uint64_t nodesMoved)
    : listBytes_(BytesOf(nodes)), nodesMoved_(nodesMoved) {
    std::vector<Entry> live;
    float maxX = 0, maxZ = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        CoverNodeScript* node = nodes[i].get();
        if (!node) continue;
        const Vector3 p = node->GetPosition();
        // One infinite or NaN coordinate would spoil the bounds and the cell size for the whole
        // grid, so such a node gets no entry and only sets the flag.
        if (!Finite(p)) {
            unordered_ = true;
            continue;
        }
        // The bounds start at the first live node; starting from zero would stretch the grid to
        // the origin.
        if (live.empty()) {
            minX_ = maxX = p.x;
            minZ_ = maxZ = p.z;
        }
        minX_ = std::min(minX_, p.x);
        maxX = std::max(maxX, p.x);
        minZ_ = std::min(minZ_, p.z);
        maxZ = std::max(maxZ, p.z);
        live.push_back({nodes[i], p, static_cast<uint32_t>(i)});
    }
    // About two nodes a cell where they spread evenly, and no more than 65536 cells.
    const float w = maxX - minX_, d = maxZ - minZ_;
    const float n = static_cast<float>(std::max<size_t>(live.size(), 1));
    // The first term suits nodes spread over an area: 100 nodes on 20 by 20 give cells of about
    // 2.83. The second suits a row, where the area is zero: 50 nodes along 100 units give cells of
    // 4. The 0.25 floor keeps the divisions below valid when every node stands on one point.
    cell_ = std::max({std::sqrt(w * d * 2 / n), std::max(w, d) * 2 / n, 0.25f});
    while ((w / cell_ + 1) * (d / cell_ + 1) > 65536) cell_ *= 2;
    nx_ = static_cast<int>(w / cell_) + 1;
    nz_ = static_cast<int>(d / cell_) + 1;
    auto cellOf = [&](const Vector3& p) {
        const int x = std::clamp(static_cast<int>((p.x - minX_) / cell_), 0, nx_ - 1);
        const int z = std::clamp(static_cast<int>((p.z - minZ_) / cell_), 0, nz_ - 1);
        return static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
    };
    // A counting sort by cell. Counts go one slot late, so the running sum turns them into start
    // offsets: cells holding 2, 0 and 3 nodes give 0, 2, 2, 5, and the empty middle cell is the
    // range from 2 to 2. The last slot is the end of the final cell.
    cellStart_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(nz_) + 1, 0);
    for (const Entry& e : live) ++cellStart_[cellOf(e.position) + 1];
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    entries_.resize(live.size());
    // A separate copy of the starts advances as entries are placed, leaving cellStart_ intact for
    // lookups.
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (Entry& e : live) entries_[fill[cellOf(e.position)]++] = std::move(e);
}

// The move count covers the whole scene, so a move of a node outside this list also makes the grid
// stale. The sizes are compared first because memcmp reads as many bytes as the old list had.
bool CoverNodeGrid::Indexes(const std::vector<Ref<CoverNodeScript>>& nodes, uint64_t nodesMoved) const {
    return nodesMoved == nodesMoved_ && nodes.size() * sizeof(Ref<CoverNodeScript>) == listBytes_.size() &&
           (listBytes_.empty() || std::memcmp(listBytes_.data(), nodes.data(), listBytes_.size()) == 0);
}

// ------------------------------------------------------------------ the scene's share

CoverSearchShared& CoverSearchShared::Current() {
    return World::Current().GetSystem<CoverSearchShared>();
}

std::shared_ptr<const CoverNodeGrid> CoverSearchShared::GridOf(const std::vector<Ref<CoverNodeScript>>& nodes) {
    // Grids no finder holds any more go.
    std::erase_if(grids_, [&](const auto& g) { return g.use_count() == 1 || g->nodesMoved() != nodesMoved_; });
    for (const auto& g : grids_)
        if (g->Indexes(nodes, nodesMoved_)) return g;
    grids_.push_back(std::make_shared<const CoverNodeGrid>(nodes, nodesMoved_));
    return grids_.back();
}

void CoverSearchShared::NewFrame(int64_t frame) {
    const int64_t previous = frame_;
    frame_ = frame;
    spent_ = 0;
    // A search that waited and did not ask again in the last frame searches no more (it took
    // cover by a kept answer, or its agent does something else); one that was let in is done.
    std::erase_if(queue_, [&](const Waiting& w) {
        // A finder let in has had its ticket cleared or replaced, so its old entry no longer
        // matches. With the previous frame at 10, a waiter that last asked in 10 stays and one
        // that last asked in 9 goes.
        const CoverFinderScript* f = w.finder.get();
        return !f || f->searchTurn_.ticket != w.ticket || f->searchTurn_.lastAsk < previous;
    });
}

bool CoverSearchShared::MayTest(CoverFinderScript& finder) {
    const int64_t frame = World::Current().time().frameCount;
    if (frame != frame_) NewFrame(frame);
    CoverFinderScript::SearchTurn& turn = finder.searchTurn_;
    turn.lastAsk = frame;
    const bool under = spent_ < kLineTestsPerFrame;
    bool letIn;
    if (turn.ticket != 0) {
        // The front of the queue passes even when the bound is spent; without that, a steady load
        // could hold it back for good.
        letIn = under || (!queue_.empty() && queue_.front().ticket == turn.ticket);
    } else {
        // A newcomer may not overtake waiting searches, even with tests left in the frame.
        letIn = under && queue_.empty();
    }
    if (letIn) {
        // A search let in from behind the front leaves its entry in place, and NewFrame removes it
        // later.
        if (turn.ticket != 0 && !queue_.empty() && queue_.front().ticket == turn.ticket) queue_.pop_front();
        turn.ticket = 0;
        return true;
    }
    ++waits_;
    if (turn.ticket == 0) {
        turn.ticket = ++nextTicket_;
        queue_.push_back({turn.ticket, Ref<CoverFinderScript>(&finder)});
    }
    if (!warned_) {
        warned_ = true;
        Log::Info("Cover search: over {} line tests in a frame; searches take turns", kLineTestsPerFrame);
    }
    return false;
}

// ------------------------------------------------------------------ one search's line tests

CoverLineTests::CoverLineTests(CoverFinderScript& finder, const Vector3& target)
    : finder_(finder), target_(target), triggers_(Physics::queriesHitTriggers()) {}

// With 2040 tests spent, a search that makes 30 brings the tally to 2070, and the next one to ask
// is then over the bound of 2048.
CoverLineTests::~CoverLineTests() {
    if (made_ > 0) CoverSearchShared::Current().Tested(made_);
}

// The answer is kept for the whole search, so it cannot be stopped halfway or counted as waiting
// twice.
bool CoverLineTests::Allowed() {
    if (state_ == kNotAsked) state_ = CoverSearchShared::Current().MayTest(finder_) ? kLetIn : kWaits;
    return state_ == kLetIn;
}

// Versions are remembered for up to four masks per search; a further mask still works but is
// queried each time.
uint64_t CoverLineTests::VersionOf(uint32_t layerMask) {
    for (int i = 0; i < knownMasks_; ++i)
        if (masks_[i] == layerMask) return versions_[i];
    const uint64_t v = World::Current().GetSystem<PhysicsWorld>().QueryVersion(layerMask);
    if (knownMasks_ < 4) {
        masks_[knownMasks_] = layerMask;
        versions_[knownMasks_++] = v;
    }
    return v;
}

bool CoverLineTests::Valid(const CoverNodeScript& node) {
    if (!node.isActive) return false;
    CoverNodeScript::KeptCheck& k = node.kept_;
    const uint64_t version = VersionOf(node.layerMask);
    // Everything the result depends on must match exactly, so a target that moved at all needs new
    // tests. Each node keeps one answer, which a search for another target overwrites.
    if (k.known && k.version == version && k.layerMask == node.layerMask && k.triggers == triggers_ &&
        Same(k.target, target_) && Same(k.position, node.myPosition) && Same(k.sight, node.sightNodePosition))
        return k.valid;
    // Nothing is stored here, so a refusal for lack of a turn is not later mistaken for a node
    // that failed its tests.
    if (!Allowed()) return false;
    ++made_;
    bool valid = Physics::Linecast(node.myPosition, target_, node.layerMask);
    // An exposed hiding point settles the matter after one test; only a hidden one costs a second.
    if (valid) {
        ++made_;
        valid = !Physics::Linecast(node.sightNodePosition, target_, node.layerMask);
    }
    k = {target_, node.myPosition, node.sightNodePosition, version, node.layerMask, triggers_, true, valid};
    return valid;
}

bool CoverLineTests::Linecast(const Vector3& from, const Vector3& to, uint32_t layerMask) {
    ++made_;
    return Physics::Linecast(from, to, layerMask);
}

bool CoverLineTests::Raycast(const Vector3& from, const Vector3& dir, float distance, uint32_t layerMask) {
    ++made_;
    return Physics::Raycast(from, dir, distance, layerMask);
}

}  // namespace game
