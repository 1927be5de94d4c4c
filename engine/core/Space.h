#pragma once

// The axes a translation or rotation is given in: the world's, or the transform's own.
enum class Space { World, Self };
