// The demo's window on a virtual X display: it opens, shows the scene, takes the pointer and closes
// cleanly on its close button, on Escape and on Ctrl-C.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/gl/Image.h"
#include "engine/render/gl/PngFile.h"
#include "engine/render/gl/SceneRenderer.h"
#include "util/ChildProcess.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using Kavu::Util::ChildProcess;

using Clock = std::chrono::steady_clock;
// Generous: a sanitized demo drawing in software on a busy machine.
constexpr auto kPatience = std::chrono::seconds(90);
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Polls condition until it holds or patience runs out; returns whether it held.
bool WaitFor(const std::function<bool()>& condition) {
    for (const auto end = Clock::now() + kPatience; Clock::now() < end;) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// An X server of its own, on the display number it chose, with a connection to it.
class VirtualDisplay {
public:
    VirtualDisplay() {
        try {
            // The server writes its display number once it takes connections.
            _server = std::make_unique<ChildProcess>(
                std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten",
                                         "tcp", "-noreset"},
                ChildProcess::Output::Captured);
        } catch (const std::runtime_error&) {
            return;
        }
        const std::string number = _server->ReadLine(kPatience);
        if (number.empty()) return;
        _name = ":" + number;
        _display = XOpenDisplay(_name.c_str());
    }

    ~VirtualDisplay() {
        if (_display) XCloseDisplay(_display);
    }

    Display* Get() const { return _display; }
    const std::string& Name() const { return _name; }

private:
    std::unique_ptr<ChildProcess> _server;
    std::string _name;
    Display* _display = nullptr;
};

// kavu_demo with its output in a file, on the given display.
class Demo {
public:
    Demo(const std::string& display, const std::vector<std::string>& options, const std::string& output)
        : _output(output), _process(Arguments(options), output, Environment(display)) {}

    void Interrupt() { _process.Signal(SIGINT); }
    // Whether it ended before patience ran out.
    bool WaitForExit() {
        return WaitFor([this] { return !_process.Running(); });
    }
    bool ExitedCleanly() {
        const auto status = _process.ExitStatus();
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }
    std::string Output() const {
        std::ifstream file(_output);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    static std::vector<std::string> Arguments(const std::vector<std::string>& options) {
        std::vector<std::string> arguments{KAVU_DEMO, "--window", "--size",
                                           std::to_string(kWidth) + "x" + std::to_string(kHeight)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
    }

    static std::vector<std::string> Environment(const std::string& display) {
        // Mesa's software renderer would take every core; the tests run side by side. As for every
        // process that draws: the leak checker's tracer may crash at exit once the software renderer has
        // run, depending only on the memory layout (see tests/engine/render/gl).
        return {"DISPLAY=" + display, "LP_NUM_THREADS=2", "LSAN_OPTIONS=detect_leaks=0"};
    }

    std::string _output;
    ChildProcess _process;
};

Window FindWindow(Display* display, const std::string& titleStart) {
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name && std::string(name).rfind(titleStart, 0) == 0 &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// What the screen shows where the window is: a screenshot of the display, not of the window's buffer.
Image Screenshot(Display* display, Window window) {
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return {};
    XImage* shot = XGetImage(display, DefaultRootWindow(display), x, y, attributes.width, attributes.height,
                             AllPlanes, ZPixmap);
    if (!shot) return {};
    Image image(shot->width, shot->height);
    for (int row = 0; row < shot->height; ++row)
        for (int column = 0; column < shot->width; ++column) {
            const unsigned long pixel = XGetPixel(shot, column, row);
            std::uint8_t* out = image.Data() + 4 * (row * shot->width + column);
            out[0] = static_cast<std::uint8_t>((pixel & shot->red_mask) >> Shift(shot->red_mask));
            out[1] = static_cast<std::uint8_t>((pixel & shot->green_mask) >> Shift(shot->green_mask));
            out[2] = static_cast<std::uint8_t>((pixel & shot->blue_mask) >> Shift(shot->blue_mask));
            out[3] = 255;
        }
    XDestroyImage(shot);
    return image;
}

// The share of pixels that are the colour lit somewhere between the renderer's ambient light and full
// light, or (at exactly 1) flat.
double ShareShaded(const Image& image, Color color) {
    if (image.Width() == 0) return 0.0;
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Image::Pixel p = image.At(x, y);
            const float r = p.r / (255.0f * color.r), g = p.g / (255.0f * color.g),
                        b = p.b / (255.0f * color.b);
            const float light = (r + g + b) / 3.0f;
            const float tolerance = 3.0f / (255.0f * std::min({color.r, color.g, color.b}));
            if (light > 0.3f && light < 1.02f && std::abs(r - light) <= tolerance &&
                std::abs(g - light) <= tolerance && std::abs(b - light) <= tolerance)
                ++count;
        }
    return static_cast<double>(count) / (image.Width() * image.Height());
}

double ShareOf(const Image& image, Color color) {
    const auto channel = [](float value) { return static_cast<int>(std::lround(value * 255.0f)); };
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Image::Pixel p = image.At(x, y);
            if (std::abs(p.r - channel(color.r)) <= 2 && std::abs(p.g - channel(color.g)) <= 2 &&
                std::abs(p.b - channel(color.b)) <= 2)
                ++count;
        }
    return image.Width() ? static_cast<double>(count) / (image.Width() * image.Height()) : 0.0;
}

void SendClientMessage(Display* display, Window window, const char* protocol) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, protocol, False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// What a person's hand does: events sent to the window, as the server would deliver them.
void SendInput(Display* display, Window window, int type, unsigned detail, int x, int y) {
    XEvent event{};
    event.type = type;
    if (type == ButtonPress || type == ButtonRelease) {
        event.xbutton = {type, 0, True, display, window, DefaultRootWindow(display), 0, CurrentTime, x, y,
                         x,    y, 0,    detail,  True};
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    } else {
        event.xkey = {type, 0, True, display, window, DefaultRootWindow(display), 0, CurrentTime, x, y,
                      x,    y, 0,    detail,  True};
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

class DemoWindowTest : public ::testing::Test {
protected:
    // Starts the demo and waits until its window shows the background; the last screenshot is kept in
    // file.png beside the test, for a person to look at.
    void Open(const std::vector<std::string>& options, const std::string& file) {
        ASSERT_TRUE(display.Get()) << "no virtual X display: scripts/setup installs Xvfb";
        demo = std::make_unique<Demo>(display.Name(), options, file + ".log");
        ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(display.Get(), "Kavu demo")) != 0; }))
            << "no window opened:\n"
            << demo->Output();
        // A window not drawn yet shows black.
        ASSERT_TRUE(WaitFor([&] {
            shot = Screenshot(display.Get(), window);
            return shot.Width() > 0 && ShareOf(shot, Color::black()) < 0.5 && shown(shot);
        })) << "the window never showed the scene:\n"
            << demo->Output();
        PngFile::Write(file + ".png", shot);
    }

    void ExpectCleanEnd() {
        ASSERT_TRUE(demo->WaitForExit()) << "the demo did not end:\n" << demo->Output();
        const std::string output = demo->Output();
        EXPECT_TRUE(demo->ExitedCleanly()) << output;
        EXPECT_NE(output.find("Summary after"), std::string::npos) << output;
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    }

    VirtualDisplay display;
    std::unique_ptr<Demo> demo;
    Window window = 0;
    Image shot;
    // What else the screenshot must show before the window counts as showing the scene.
    std::function<bool(const Image&)> shown = [](const Image&) { return true; };
};

TEST_F(DemoWindowTest, LauncherClosesOnItsCloseButton) {
    Open({}, "window_launcher");
    EXPECT_EQ(shot.Width(), kWidth);
    EXPECT_EQ(shot.Height(), kHeight);
    SendClientMessage(display.Get(), window, "WM_DELETE_WINDOW");
    ExpectCleanEnd();
}

// The panel is the haptics panel's colour, shaded by the lights, on the plain background.
TEST_F(DemoWindowTest, SensorSceneShowsItsObjectsAndStopsOnCtrlC) {
    shown = [](const Image& image) {
        return ShareShaded(image, {0.2f, 0.2f, 0.25f}) > 0.01 &&
               ShareOf(image, SceneRenderer::kBackground) > 0.2;
    };
    Open({"--scene", "sensors"}, "window_sensors");
    demo->Interrupt();
    ExpectCleanEnd();
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The pointer takes over from the scripted tour and makes the gaze the ray; a click and the space bar
// each press the launcher's tap key, and the log tells which it was.
TEST_F(DemoWindowTest, PointerTakesOverAClickAndSpaceTapAndEscapeCloses) {
    Open({}, "window_pointer");
    XWarpPointer(display.Get(), None, window, 0, 0, 0, 0, kWidth / 2, kHeight / 2);
    SendInput(display.Get(), window, ButtonPress, Button1, kWidth / 2, kHeight / 2);
    SendInput(display.Get(), window, ButtonRelease, Button1, kWidth / 2, kHeight / 2);
    ASSERT_TRUE(WaitFor([&] {
        const std::string output = demo->Output();
        return output.find("input method gaze") != std::string::npos &&
               Count(output, "user: mouse click (the tap key)") == 1;
    })) << demo->Output();
    const unsigned space = XKeysymToKeycode(display.Get(), XK_space);
    SendInput(display.Get(), window, KeyPress, space, 0, 0);
    SendInput(display.Get(), window, KeyRelease, space, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Count(demo->Output(), "user: space bar (the tap key)") == 1; }))
        << demo->Output();
    EXPECT_EQ(Count(demo->Output(), "user: key"), 0);
    const unsigned escape = XKeysymToKeycode(display.Get(), XK_Escape);
    SendInput(display.Get(), window, KeyPress, escape, 0, 0);
    SendInput(display.Get(), window, KeyRelease, escape, 0, 0);
    ExpectCleanEnd();
    EXPECT_NE(demo->Output().find("A person took over from the script."), std::string::npos);
}

// Whether the lines come in this order after the last of the first in the text.
bool Follows(const std::string& text, const std::string& first, std::initializer_list<std::string> then) {
    auto at = text.rfind(first);
    for (const std::string& line : then)
        if (at == std::string::npos || (at = text.find(line, at)) == std::string::npos) return false;
    return at != std::string::npos;
}

void Press(Display* display, Window window, KeySym key) {
    const unsigned code = XKeysymToKeycode(display, key);
    SendInput(display, window, KeyPress, code, 0, 0);
    SendInput(display, window, KeyRelease, code, 0, 0);
}

void Click(Display* display, Window window, int x, int y) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    SendInput(display, window, ButtonPress, Button1, x, y);
    SendInput(display, window, ButtonRelease, Button1, x, y);
}

// The share of the view's upper left corner that is the overlay's dark backing.
double ShareDarkAtTheTopLeft(const Image& image) {
    int dark = 0, all = 0;
    for (int y = 12; y < 30; ++y)
        for (int x = 12; x < 120; ++x, ++all)
            dark += image.At(x, y).r + image.At(x, y).g + image.At(x, y).b < 120;
    return static_cast<double>(dark) / all;
}

// Over the launcher the window shows its controls in a corner, over a dark backing; h hides them and
// shows them again, and reaches no widget: the script goes on.
TEST_F(DemoWindowTest, TheHelpOverlayShowsInACornerAndItsKeyHidesIt) {
    shown = [](const Image& image) { return ShareDarkAtTheTopLeft(image) > 0.5; };
    Open({}, "window_help");
    Press(display.Get(), window, XK_h);
    ASSERT_TRUE(WaitFor([&] { return ShareDarkAtTheTopLeft(Screenshot(display.Get(), window)) < 0.1; }))
        << "the help did not hide";
    Press(display.Get(), window, XK_h);
    ASSERT_TRUE(WaitFor([&] { return ShareDarkAtTheTopLeft(Screenshot(display.Get(), window)) > 0.5; }))
        << "the help did not come back";
    demo->Interrupt();
    ExpectCleanEnd();
    EXPECT_EQ(demo->Output().find("A person took over from the script."), std::string::npos);
}

// Light key caps with dark characters on them: the share of the square about a point that is bright, and
// the share that is dark.
std::pair<double, double> Contrast(const Image& image, int x, int y, int half) {
    int bright = 0, dark = 0, all = 0;
    for (int row = y - half; row <= y + half; ++row)
        for (int column = x - half; column <= x + half; ++column, ++all) {
            const Image::Pixel p = image.At(column, row);
            bright += p.r + p.g + p.b > 540;
            dark += p.r + p.g + p.b < 300;
        }
    return {static_cast<double>(bright) / all, static_cast<double>(dark) / all};
}

// Whether the view is not fading into or out of VR mode: its last fade line, if any, tells an end.
bool ViewSettled(const std::string& output) {
    const auto at = output.rfind("s  view ");
    return at == std::string::npos || output.compare(at, 15, "s  view fading ") != 0;
}

// After the whole tour, which ends with the menu locked, a person unlocks it with the keys and the mouse
// and opens the dialer: once it has opened and no fade into VR mode is under way, the keys read, light
// caps with dark digits. Each step waits for the state the next one needs, as the demo's log tells it:
// a tap counts for the lock only once the watch reports the palm up, and for the icon only once the
// palm is down again and the selector heeds the gaze.
TEST_F(DemoWindowTest, AfterTheTourTheDialerOpenedByMouseShowsReadableKeys) {
    Open({}, "window_after_tour");
    // The tour's last steps lock the menu, as it starts, and turn the palm down.
    ASSERT_TRUE(WaitFor([&] { return Follows(demo->Output(), "menu locked", {"prompt hidden"}); }))
        << demo->Output();
    Press(display.Get(), window, XK_u);
    ASSERT_TRUE(WaitFor([&] {
        return Follows(demo->Output(), "menu locked",
                       {"prompt hidden", "user: palmup", "prompt \"Tap to unlock\""});
    })) << demo->Output();
    Click(display.Get(), window, kWidth / 2, kHeight / 4);
    ASSERT_TRUE(WaitFor([&] { return Follows(demo->Output(), "menu locked", {"menu open"}); }))
        << demo->Output();
    Press(display.Get(), window, XK_d);
    ASSERT_TRUE(WaitFor([&] {
        return Follows(demo->Output(), "menu open", {"user: palmdown", "prompt hidden"});
    })) << demo->Output();
    // The dialer's icon, the left of the three, a metre and a half ahead: hovered once the selector
    // heeds the gaze, a second after the input method changed.
    const int iconX = static_cast<int>(kWidth * 0.386);
    XWarpPointer(display.Get(), None, window, 0, 0, 0, 0, iconX, kHeight / 2);
    XFlush(display.Get());
    ASSERT_TRUE(WaitFor([&] { return Follows(demo->Output(), "menu open", {"hover Dialer Icon"}); }))
        << demo->Output();
    Click(display.Get(), window, iconX, kHeight / 2);
    ASSERT_TRUE(WaitFor([&] { return Follows(demo->Output(), "menu open", {"menu app Dialer Icon"}); }))
        << demo->Output();
    // Key 5, in the middle of the pad, as the dialer's opening grows it to its size.
    const int keyX = static_cast<int>(kWidth * 0.478), keyY = static_cast<int>(kHeight * 0.526);
    std::pair<double, double> contrast;
    const bool readable = WaitFor([&] {
        const bool settled = ViewSettled(demo->Output());
        shot = Screenshot(display.Get(), window);
        contrast = Contrast(shot, keyX, keyY, 5);
        return settled && contrast.first > 0.3 && contrast.second > 0.03;
    });
    PngFile::Write("window_after_tour_dialer.png", shot);
    EXPECT_TRUE(readable) << "light caps " << contrast.first << ", dark digits " << contrast.second << "\n"
                          << demo->Output();
    demo->Interrupt();
    ExpectCleanEnd();
}

}  // namespace
