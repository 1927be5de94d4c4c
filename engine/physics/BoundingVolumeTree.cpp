/*
 * Keeps colliders in a binary tree of boxes, each inner node enclosing its two children, and keeps
 * that tree shallow as shapes come, go and move. Insert places a grown box in a leaf and hangs it
 * beside a cheap sibling; Refit then walks to the root, balancing and recomputing heights and
 * boxes. Move often gets by with no change or with stretched boxes, and the wear this causes is
 * counted until RebuildWhenWorn builds the tree afresh. Nodes are linked by index, and freed slots
 * are reused through _free.
 */
#include "engine/physics/BoundingVolumeTree.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a leaf's box reaches beyond its shape: room to move before the leaf is put in again, and
// room for rounding between the box and the exact test.
constexpr float kMargin = 0.02f;
// Float steps grow with distance: near 1,000,000 they are 0.0625, wider than kMargin, and this
// term adds 10 there.
constexpr float kRelativeMargin = 1e-5f;

}  // namespace

void BoundingVolumeTree::Place(int leaf, const Bounds& bounds) {
    Node& node = At(leaf);
    if (!bounds.IsFinite()) {
        node.bounds = Bounds::Everywhere();
        node.margin = 0.0f;  // so that finite bounds later shrink it again
        return;
    }
    // The coordinate farthest from the origin sets the rounding allowance: a reach of 1000 gives a
    // margin of 0.02 + 0.01 = 0.03.
    const float reach = std::max({std::fabs(bounds.min.x), std::fabs(bounds.min.y), std::fabs(bounds.min.z),
                                  std::fabs(bounds.max.x), std::fabs(bounds.max.y), std::fabs(bounds.max.z)});
    node.margin = kMargin + kRelativeMargin * reach;
    node.bounds = bounds.Grown(node.margin);
}

// Callers keep indices across this call and take node references only afterwards, since _nodes may
// grow here.
int BoundingVolumeTree::Allocate() {
    if (_free.empty()) {
        _nodes.emplace_back();
        return static_cast<int>(_nodes.size() - 1);
    }
    const int index = _free.back();
    _free.pop_back();
    At(index) = Node{};
    return index;
}

void BoundingVolumeTree::Release(int index) {
    // Rebuild tells live leaves by their collider, so a freed slot must not keep its old one.
    At(index) = Node{};
    _free.push_back(index);
}

// The returned index is the handle for Move and Remove and survives Rebuild, which reuses leaf
// nodes in place. The collider must not be null, or Rebuild would leave the leaf out.
int BoundingVolumeTree::Insert(const Bounds& bounds, Collider* collider) {
    const int leaf = Allocate();
    Place(leaf, bounds);
    At(leaf).collider = collider;
    InsertLeaf(leaf);
    ++_leaves;
    ++_putInSinceBuild;
    return leaf;
}

void BoundingVolumeTree::Remove(int leaf) {
    RemoveLeaf(leaf);
    Release(leaf);
    --_leaves;
}

void BoundingVolumeTree::Move(int leaf, const Bounds& bounds) {
    // A copy, because Place overwrites the box that the step-or-jump test below still needs.
    const Bounds kept = At(leaf).bounds;
    // Still inside its grown box, unless that box is far larger than the shape now needs.
    if (kept.Contains(bounds) && bounds.Grown(2.0f * At(leaf).margin).Contains(kept)) return;
    Place(leaf, bounds);
    ++_putInSinceBuild;
    if (kept.Overlaps(bounds)) {
        // A step: the boxes above stretch to follow, its place stays; a rebuild tidies up in time.
        for (int index = At(leaf).parent; index != kNone; index = At(index).parent)
            At(index).bounds = Bounds::Union(At(At(index).left).bounds, At(At(index).right).bounds);
        return;
    }
    // A jump: put in again where it now belongs.
    RemoveLeaf(leaf);
    // RemoveLeaf frees only the parent node, so the leaf keeps its index and collider.
    InsertLeaf(leaf);
}

void BoundingVolumeTree::RebuildWhenWorn() {
    // With 100 leaves, the rebuild comes after 200 insertions and re-placements.
    if (_putInSinceBuild >= 2 * _leaves) Rebuild();
}

void BoundingVolumeTree::InsertLeaf(int leaf) {
    if (_root == kNone) {
        _root = leaf;
        At(leaf).parent = kNone;
        return;
    }
    // Down to the sibling where the leaf adds the least surface, counting what it adds to every box above.
    const Bounds box = At(leaf).bounds;
    int index = _root;
    while (!At(index).IsLeaf()) {
        const Node& node = At(index);
        const float area = node.bounds.HalfArea();
        const float combined = Bounds::Union(node.bounds, box).HalfArea();
        // The cost of stopping here and pairing the leaf with this whole subtree under a new
        // parent.
        const float here = 2.0f * combined;
        // Going deeper still enlarges this box, so both children carry that growth. With area 10
        // and combined 12, here is 24 and inherited is 4; an inner child growing from 3 to 4 costs
        // 1 + 4 = 5, so the descent goes on.
        const float inherited = 2.0f * (combined - area);
        auto descend = [&](int child) {
            const Bounds& bounds = At(child).bounds;
            const float joined = Bounds::Union(bounds, box).HalfArea();
            // A leaf child would need a new parent of the joined size, so it pays the full area;
            // an inner child pays only its growth.
            return (At(child).IsLeaf() ? joined : joined - bounds.HalfArea()) + inherited;
        };
        const float left = descend(node.left);
        const float right = descend(node.right);
        if (here < left && here < right) break;
        index = left < right ? node.left : node.right;
    }

    const int sibling = index;
    const int parent = Allocate();
    // Must run before the sibling's parent changes, as Replace finds the slot through it; it also
    // moves _root when the sibling was the root.
    Replace(sibling, parent);
    At(parent).left = sibling;
    At(parent).right = leaf;
    At(sibling).parent = parent;
    At(leaf).parent = parent;
    Refit(parent);
}

void BoundingVolumeTree::RemoveLeaf(int leaf) {
    if (leaf == _root) {
        _root = kNone;
        return;
    }
    const int parent = At(leaf).parent;
    const int sibling = At(parent).left == leaf ? At(parent).right : At(parent).left;
    // Read before Release wipes the parent. It is kNone when the parent was the root, and Refit
    // then does nothing.
    const int above = At(parent).parent;
    Replace(parent, sibling);
    Release(parent);
    Refit(above);
}

// Rewires only the link from above; the caller still has to fix the links of old itself.
void BoundingVolumeTree::Replace(int old, int child) {
    const int parent = At(old).parent;
    At(child).parent = parent;
    if (parent == kNone) {
        _root = child;
        return;
    }
    Node& node = At(parent);
    (node.left == old ? node.left : node.right) = child;
}

void BoundingVolumeTree::Refit(int index) {
    while (index != kNone) {
        // Children are up to date by now because the walk goes upward. Balance may put another
        // node on top, so the walk continues from the one it returns.
        index = Balance(index);
        Node& node = At(index);
        node.height = 1 + std::max(At(node.left).height, At(node.right).height);
        node.bounds = Bounds::Union(At(node.left).bounds, At(node.right).bounds);
        index = node.parent;
    }
}

// Performs one rotation when the children's heights differ by more than 1 and returns the
// subtree's new top. With b at 1 and c at 3, whose children are 2 and 1, a drops to height 2 and c
// ends at 3, where the subtree was 4.
int BoundingVolumeTree::Balance(int a) {
    if (At(a).IsLeaf() || At(a).height < 2) return a;
    const int b = At(a).left;
    const int c = At(a).right;
    const int balance = At(c).height - At(b).height;
    if (balance >= -1 && balance <= 1) return a;

    // The deeper child takes a's place; a keeps the other child and the shallower grandchild.
    const bool rightDeeper = balance > 1;
    const int up = rightDeeper ? c : b;
    const int kept = rightDeeper ? b : c;
    const int first = At(up).left;
    const int second = At(up).right;
    const bool firstDeeper = At(first).height > At(second).height;
    const int stays = firstDeeper ? first : second;  // stays under up
    const int moves = firstDeeper ? second : first;  // goes under a

    // Comes first because it reads a's old parent, which is overwritten below.
    Replace(a, up);
    At(up).left = a;
    At(up).right = stays;
    At(a).parent = up;
    At(a).left = kept;
    At(a).right = moves;
    At(moves).parent = a;

    Node& low = At(a);
    // a now lies under up, so its box and height must be ready before up's are computed from them.
    low.bounds = Bounds::Union(At(kept).bounds, At(moves).bounds);
    low.height = 1 + std::max(At(kept).height, At(moves).height);
    Node& high = At(up);
    high.bounds = Bounds::Union(low.bounds, At(stays).bounds);
    high.height = 1 + std::max(low.height, At(stays).height);
    return up;
}

void BoundingVolumeTree::Rebuild() {
    _putInSinceBuild = 0;
    _scratch.clear();
    // Leaves stay in their slots and only inner nodes are freed, which gives Build slots to reuse.
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        const int index = static_cast<int>(i);
        if (At(index).collider)
            _scratch.push_back(index);
        else if (!At(index).IsLeaf())
            Release(index);
    }
    _root = _scratch.empty() ? kNone : Build(0, _scratch.size());
    // Build sets parents only for children, so the top node, possibly a lone leaf, may still hold
    // an old link.
    if (_root != kNone) At(_root).parent = kNone;
}

// Needs a non-empty range. It reorders _scratch only within begin..end, so the two halves never
// disturb each other.
int BoundingVolumeTree::Build(std::size_t begin, std::size_t end) {
    if (end - begin == 1) return _scratch[begin];
    auto centre = [this](int leaf) {
        const Bounds& b = At(leaf).bounds;
        return (b.min + b.max) * 0.5f;
    };
    Bounds centres{centre(_scratch[begin]), centre(_scratch[begin])};
    for (std::size_t i = begin; i < end; ++i) {
        const Vector3 c = centre(_scratch[i]);
        centres = Bounds::Union(centres, {c, c});
    }
    const Vector3 spread = centres.max - centres.min;
    // Splits along the axis where the centres spread widest; ties favour x, then y.
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    auto along = [&](int leaf) {
        const Vector3 c = centre(leaf);
        return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
    };
    // Halving by count rather than position keeps the tree shallow even when centres coincide: 5
    // leaves split into 2 and 3.
    const std::size_t middle = begin + (end - begin) / 2;
    const auto first = _scratch.begin();
    std::nth_element(first + static_cast<std::ptrdiff_t>(begin), first + static_cast<std::ptrdiff_t>(middle),
                     first + static_cast<std::ptrdiff_t>(end),
                     [&](int a, int b) { return along(a) < along(b); });
    const int left = Build(begin, middle);
    const int right = Build(middle, end);
    const int parent = Allocate();
    Node& node = At(parent);
    node.left = left;
    node.right = right;
    node.bounds = Bounds::Union(At(left).bounds, At(right).bounds);
    node.height = 1 + std::max(At(left).height, At(right).height);
    At(left).parent = parent;
    At(right).parent = parent;
    return parent;
}
