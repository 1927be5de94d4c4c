#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"

void Collider::OnEnable() {
    Physics::Add(*this);
}

void Collider::OnDisable() {
    Physics::Remove(*this);
}
