/*
 * Keeps each transform's local position, rotation and scale as the stored truth and derives world
 * values from them up the parent chain. Setters end in Changed, which marks the cached matrices
 * stale down the subtree; nothing is recomputed until a reader asks, and then the parent's matrix
 * is brought up to date first. World-space setters convert their argument into the parent's space
 * and store a local value.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

// Component-wise a / b, where an axis of b that is zero gives zero rather than infinity.
Vector3 DivideByScale(Vector3 a, Vector3 b) {
    auto divide = [](float value, float scale) { return scale == 0.0f ? 0.0f : value / scale; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

}  // namespace

Transform::~Transform() {
    if (_parent) std::erase(_parent->_children, this);
    for (Transform* child : _children) {
        child->_parent = nullptr;
        // The parent link is cleared first, so what is recomputed from here on treats the child as
        // a root. Its local values stay, so it can jump: local x 1 under a plain parent at x 5
        // goes from world x 6 to 1.
        child->Object().HierarchyChanged();
        child->Changed(Change::Everything);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make every walk up the chain endless.
    if (parent && parent->IsChildOf(*this)) return;

    // Read before relinking, since all three are composed through the old parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();

    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    Object().HierarchyChanged();
    Changed(Change::Everything);

    if (!worldPositionStays) return;
    SetPosition(position);
    SetRotation(rotation);
    // World scale 6 under a parent of 2 becomes local 3. On an axis where the parent's scale is
    // zero the local scale becomes 0.
    SetLocalScale(_parent ? DivideByScale(scale, _parent->LossyScale()) : scale);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (_parent)
        return static_cast<int>(std::find(_parent->_children.begin(), _parent->_children.end(), this) -
                                _parent->_children.begin());
    // Roots have no shared children list, so the parentless objects ahead of this one in the
    // engine's list are counted: with root A, its child B and root C, in that order, C gets 1.
    int index = 0;
    for (const SceneObject* object : _owner.GetEngine().Objects()) {
        if (&object->GetTransform() == this) return index;
        if (!object->GetTransform().Parent()) ++index;
    }
    return index;
}

void Transform::SetPosition(Vector3 position) {
    if (!_parent) {
        SetLocalPosition(position);
        return;
    }
    // A flattened parent has no inverse matrix; undoing the chain level by level still gives an
    // answer, with 0 on the flattened axes.
    const std::optional<Matrix4x4>& toParent = _parent->WorldToLocalMatrix();
    SetLocalPosition(toParent ? toParent->MultiplyPoint3x4(position)
                              : _parent->InverseTransformPoint(position));
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // World rotation is parent * local, so the parent's inverse has to be multiplied on the left.
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    // Diagonal of the world scale-and-rotation with the world rotation taken out again.
    return {Vector3::Dot(Right(), TransformVector(Vector3::right())),
            Vector3::Dot(Up(), TransformVector(Vector3::up())),
            Vector3::Dot(Forward(), TransformVector(Vector3::forward()))};
}

void Transform::Changed(Change change) {
    const bool linear = change == Change::Everything;
    // A transform that is stale only from a move must still let a later rotation or scale change
    // through. Move, then rotate: the move sets _worldStale and tells the observers, the rotation
    // adds _linearStale and walks on to the children without telling them again, and a third
    // change stops here.
    if (_worldStale && (_linearStale || !linear)) return;
    const bool wasKept = !_worldStale;
    _worldStale = true;
    _linearStale = _linearStale || linear;
    if (wasKept)
        for (TransformObserver* observer : _observers) observer->WorldMatrixChanged();
    for (Transform* child : _children) child->Changed(change);
}

void Transform::RemoveObserver(TransformObserver& observer) {
    std::erase(_observers, &observer);
}

const Matrix4x4& Transform::ComputeWorld() const {
    // The else branch may keep the old rotation and scale because such a change in any ancestor
    // would have set _linearStale here too.
    if (_linearStale) {
        const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        ++_linearGeneration;
    } else {
        // The same sums as the product's translation column, so the matrix is the same to the bit.
        const Vector3 at = PositionThroughParent();
        _world.m[0][3] = at.x;
        _world.m[1][3] = at.y;
        _world.m[2][3] = at.z;
    }
    _worldStale = false;
    _linearStale = false;
    // The inverse contains the translation as well, so even a plain move outdates it.
    _inverseStale = true;
    ++_worldGeneration;
    return _world;
}

const std::optional<Matrix4x4>& Transform::ComputeInverse() const {
    // Has to come before the test below, as recomputing the world matrix is what sets
    // _inverseStale. An empty result is kept too, so a flattened transform is not inverted again
    // on each read.
    const Matrix4x4& world = LocalToWorldMatrix();
    if (_inverseStale) {
        _inverse = world.Inverse();
        _inverseStale = false;
    }
    return _inverse;
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    // Works from the local values and leaves the caches alone. Unrotated, with scale 2 and
    // position x 1, a point at x 3 lands at 3 * 2 + 1 = 7 in the parent.
    const Vector3 inParent = _localPosition + _localRotation * Vector3::Scale(_localScale, point);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    // Undoes TransformPoint in reverse, outermost level first: x 7 less position 1, divided by
    // scale 2, is 3 again.
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(point) : point;
    return DivideByScale(Quaternion::Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(Vector3 vector) const {
    const Vector3 inParent = _localRotation * Vector3::Scale(_localScale, vector);
    return _parent ? _parent->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformVector(vector) : vector;
    return DivideByScale(Quaternion::Inverse(_localRotation) * inParent, _localScale);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Translate(Vector3 translation, const Transform& relativeTo) {
    SetPosition(Position() + relativeTo.TransformDirection(translation));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulers);
    // Multiplying the turn on the right applies it about the own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // The offset from the point is turned, then added back: a half turn about the up axis through
    // x 1 takes x 3 to x -1.
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    const Vector3 direction = worldPoint - Position();
    if (direction == Vector3::zero()) return;
    SetRotation(Quaternion::LookRotation(direction, up));
}
