#pragma once

#include <memory>
#include <string>

class HeadlessView;

// A picture of the main camera's view, drawn headless once virtual time reaches a moment.
class DemoSnapshot {
public:
    DemoSnapshot(std::string file, double atSeconds, int width, int height);
    ~DemoSnapshot();

    // Before each frame: draws and writes the picture the first time engine time reaches the moment.
    // Returns whether it did so now.
    bool TakeWhenDue();
    const std::string& File() const { return _file; }
    // The process's CPU time spent drawing and writing the picture.
    double CpuSeconds() const { return _cpuSeconds; }

private:
    const std::string _file;
    const double _at;
    const int _width;
    const int _height;
    bool _taken = false;
    double _cpuSeconds = 0.0;
};
