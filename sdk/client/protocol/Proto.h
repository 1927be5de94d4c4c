#pragma once

// The watch protocol's generated classes, in Kavu::Proto (the build gives the shared schema that package).
#include "vec.pb.h"
#include "watch_input.pb.h"
#include "watch_output.pb.h"
