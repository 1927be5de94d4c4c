#pragma once

#include <utility>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/RaySlabs.h"

class Collider;

// A balanced hierarchy of boxes over the colliders' world bounds, so that a ray visits the few whose
// boxes it passes through rather than all. Each leaf keeps its bounds grown by a margin, so a shape that
// moves a little stays in its leaf; one that steps out of it stretches the boxes above, one that jumps
// is taken out and put in again where it adds the least surface. Subtrees are turned as in an AVL tree
// to keep the depth logarithmic, and the whole is rebuilt once enough has changed.
class BoundingVolumeTree {
public:
    static constexpr int kNone = -1;

    // A new leaf for collider at bounds; returns its index.
    int Insert(const Bounds& bounds, Collider* collider);
    void Remove(int leaf);
    // The leaf's shape is now at bounds.
    void Move(int leaf, const Bounds& bounds);

    // Calls visit(collider, limit) for every leaf whose box the ray enters within limit, nearer boxes
    // first where it can; visit returns the limit for the rest of the walk (the nearest hit so far).
    template <class Visit>
    void Raycast(const RaySlabs& ray, float limit, Visit&& visit) const;

    // Builds the hierarchy again from its leaves, top down, splitting each set of boxes across the middle
    // of its longest axis: better boxes than one leaf added at a time gives when many come at once.
    void Rebuild();
    // Rebuilds once the leaves put in or moved out of their box since the last build are twice as many
    // as there are leaves: a few steps per change, amortised, for boxes as good as a build's.
    void RebuildWhenWorn();

    // The longest path from the root to a leaf, counted in nodes (0 when empty).
    int Height() const { return _root == kNone ? 0 : _nodes[static_cast<std::size_t>(_root)].height + 1; }

private:
    struct Node {
        Bounds bounds;
        Collider* collider = nullptr;  // leaves only
        int parent = kNone;
        int left = kNone;  // kNone for a leaf
        int right = kNone;
        int height = 0;       // 0 for a leaf
        float margin = 0.0f;  // leaves: how far bounds reach beyond the shape's
        bool IsLeaf() const { return left == kNone; }
    };

    Node& At(int index) { return _nodes[static_cast<std::size_t>(index)]; }
    const Node& At(int index) const { return _nodes[static_cast<std::size_t>(index)]; }
    int Allocate();
    void Release(int index);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    // Puts child in place of old under old's parent, or at the root.
    void Replace(int old, int child);
    // Refreshes bounds and heights from index up to the root, turning where a side grew too deep.
    void Refit(int index);
    int Balance(int index);
    // Gives the leaf bounds grown by its margin.
    void Place(int leaf, const Bounds& bounds);
    // Joins the leaves in [begin, end) of _scratch under one node, returning it.
    int Build(std::size_t begin, std::size_t end);

    std::vector<Node> _nodes;
    std::vector<int> _free;
    int _root = kNone;
    int _leaves = 0;
    int _putInSinceBuild = 0;
    std::vector<int> _scratch;
    struct Pending {
        int node;
        float enter;  // where the ray enters its box
    };
    // The walk's pending nodes: kept to allocate nothing per ray.
    mutable std::vector<Pending> _stack;
};

template <class Visit>
void BoundingVolumeTree::Raycast(const RaySlabs& ray, float limit, Visit&& visit) const {
    if (_root == kNone) return;
    _stack.clear();
    _stack.push_back({_root, ray.Enter(At(_root).bounds)});
    // A missed box is entered at kMiss, which an infinite limit would reach.
    auto reaches = [](float enter, float limit) { return enter != RaySlabs::kMiss && enter <= limit; };
    while (!_stack.empty()) {
        const Pending pending = _stack.back();
        _stack.pop_back();
        // A box entered beyond the nearest hit found since it was pushed holds nothing nearer.
        if (!reaches(pending.enter, limit)) continue;
        const Node& node = At(pending.node);
        if (node.IsLeaf()) {
            limit = visit(node.collider, limit);
            continue;
        }
        Pending near{node.left, ray.Enter(At(node.left).bounds)};
        Pending far{node.right, ray.Enter(At(node.right).bounds)};
        if (far.enter < near.enter) std::swap(near, far);
        // The nearer child goes on top, to be walked first and lower the limit for the other.
        if (reaches(far.enter, limit)) _stack.push_back(far);
        if (reaches(near.enter, limit)) _stack.push_back(near);
    }
}
