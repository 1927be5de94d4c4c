#pragma once

// The built-in meshes a mesh renderer can draw.
enum class PrimitiveType { Cube, Sphere, Quad, Cylinder };
