#pragma once

// Told when a transform's world matrix goes stale after it was last computed: once per change, however
// many changes follow before the matrix is read again. What keeps a value derived from the matrix (a
// collider's world bounds) learns so that it is out of date without polling.
class TransformObserver {
public:
    virtual void WorldMatrixChanged() = 0;

protected:
    ~TransformObserver() = default;
};
