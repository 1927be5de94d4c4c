/*
 * Draws the view into a picture file at the first call that finds engine time at or past the set
 * moment, and measures the CPU time this took.
 */
#include "apps/demo/DemoSnapshot.h"

#include <ctime>
#include <utility>

#include "engine/core/Time.h"
#include "engine/render/gl/HeadlessView.h"
#include "engine/render/gl/PngFile.h"

DemoSnapshot::DemoSnapshot(std::string file, double atSeconds, int width, int height)
    : _file(std::move(file)), _at(atSeconds), _width(width), _height(height) {}

DemoSnapshot::~DemoSnapshot() = default;

bool DemoSnapshot::TakeWhenDue() {
    if (_taken || Time::timeAsDouble() < _at) return false;
    // Set before the drawing, so a picture that fails with an exception is not tried again.
    _taken = true;
    const std::clock_t start = std::clock();
    {
        // Made only when needed: a run without a picture never touches the graphics stack.
        HeadlessView view(_width, _height);
        PngFile::Write(_file, view.Capture());
    }
    _cpuSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    return true;
}
