#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/Space.h"
#include "engine/core/TransformObserver.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent transform. World values are
// composed up the parent chain: scale, then rotation, then translation at each level. A Ref to a transform
// reads as empty once its object is gone.
class Transform : public EngineObject {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    // Leaves the parent's children list and orphans the children, so no pointer to it remains.
    ~Transform();

    SceneObject& Object() const { return _owner; }

    Transform* Parent() const { return _parent; }
    // Re-parents under parent (null for the root). With worldPositionStays the world pose is kept and
    // the local values change; otherwise the local values are kept. Parenting to itself or to one of its
    // descendants is refused and changes nothing.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Null when index is out of range.
    Transform* GetChild(int index) const;
    // True for itself and for every transform below ancestor.
    bool IsChildOf(const Transform& ancestor) const;
    // Its place among its parent's children (0 for the first), or among the scene's root objects.
    int GetSiblingIndex() const;

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        Changed(Change::Translation);
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        _localRotation = rotation;
        Changed(Change::Everything);
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        Changed(Change::Everything);
    }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // The kept matrix's translation while it holds (the same sums), so reading it again costs nothing.
    Vector3 Position() const {
        return _worldStale ? PositionThroughParent()
                           : Vector3{_world.m[0][3], _world.m[1][3], _world.m[2][3]};
    }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale; exact without rotation or with uniform scales, approximate with skew.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::forward(); }
    Vector3 Up() const { return Rotation() * Vector3::up(); }
    Vector3 Right() const { return Rotation() * Vector3::right(); }

    // From this transform's space into the world's; kept until this transform or one above it changes,
    // so reading it for an unchanged object costs nothing.
    const Matrix4x4& LocalToWorldMatrix() const { return _worldStale ? ComputeWorld() : _world; }
    // Counts the computations of that matrix: while it stays the same, so does the matrix (for caches
    // derived from it).
    std::uint32_t WorldMatrixGeneration() const {
        LocalToWorldMatrix();
        return _worldGeneration;
    }
    // Counts the computations of that matrix's rotation and scale, which a move alone keeps (for caches
    // derived from those only).
    std::uint32_t LinearGeneration() const {
        LocalToWorldMatrix();
        return _linearGeneration;
    }
    // Observers are told when the matrix goes stale after it was computed; one added while it is stale
    // learns of changes after its next reading. An observer is removed before it is destroyed.
    void AddObserver(TransformObserver& observer) { _observers.push_back(&observer); }
    void RemoveObserver(TransformObserver& observer);
    // Its inverse, kept alike; nothing while a zero scale flattens the transform.
    const std::optional<Matrix4x4>& WorldToLocalMatrix() const {
        return _worldStale || _inverseStale ? ComputeInverse() : _inverse;
    }

    // Points: scale, rotation and position; directions: rotation only; vectors: scale and rotation.
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const;
    Vector3 TransformVector(Vector3 vector) const;
    Vector3 InverseTransformVector(Vector3 vector) const;

    // Moves by translation given along the own axes (Self, unscaled) or the world's.
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // Moves by translation given along relativeTo's axes.
    void Translate(Vector3 translation, const Transform& relativeTo);
    // Turns by Euler angles (degrees) about the own axes or the world's.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    // Turns position and rotation by degrees about the world axis through point.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    // Turns the forward axis toward worldPoint, keeping up as close to up as possible. A point at the
    // own position leaves the rotation as it is.
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

private:
    // What a change leaves of the kept matrix: a move alone keeps its rotation and scale (a moving
    // object then costs one point's transform, not a matrix product), as it does below it.
    enum class Change { Translation, Everything };

    // Marks the cached matrices of this transform and all below it as stale. A stale transform's
    // descendants are all stale already, at least as much (a matrix is only computed after its
    // parent's), so the walk stops there.
    void Changed(Change change);
    const Matrix4x4& ComputeWorld() const;
    const std::optional<Matrix4x4>& ComputeInverse() const;
    // Through the parent's kept matrices: siblings (a hundred bubbles on one ring) share them, so the
    // chain above is composed once per change rather than once per read.
    Vector3 PositionThroughParent() const {
        return _parent ? _parent->LocalToWorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
    }

    SceneObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    std::vector<TransformObserver*> _observers;
    Vector3 _localPosition;
    Quaternion _localRotation = Quaternion::identity();
    Vector3 _localScale = Vector3::one();
    mutable Matrix4x4 _world;
    mutable bool _worldStale = true;
    // The rotation and scale part of _world too, not only its translation.
    mutable bool _linearStale = true;
    mutable std::uint32_t _worldGeneration = 0;
    mutable std::uint32_t _linearGeneration = 0;
    mutable std::optional<Matrix4x4> _inverse;
    mutable bool _inverseStale = true;
};
