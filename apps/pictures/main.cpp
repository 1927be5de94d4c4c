// kavu_draw_pictures FOLDER: draws the launcher's pictures (its icons, keys, toggle, watch status, plates and
// app window panels) into FOLDER/icons and FOLDER/panels as PNG files. The repository's data/ holds what it
// drew; run it again after changing a picture here.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "apps/pictures/Canvas.h"
#include "engine/render/gl/PngFile.h"

namespace {

using Shape = Canvas::Shape;

constexpr Color kWhite{1.0f, 1.0f, 1.0f};
constexpr Color kPanel{0.11f, 0.13f, 0.19f, 0.94f};
constexpr Color kPanelEdge{0.32f, 0.37f, 0.48f};

struct Accent {
    Color top;
    Color bottom;
};
constexpr Accent kDialer{{0.22f, 0.74f, 0.46f}, {0.10f, 0.50f, 0.30f}};
constexpr Accent kBubbles{{0.30f, 0.66f, 0.98f}, {0.12f, 0.40f, 0.82f}};
constexpr Accent kSettings{{0.60f, 0.50f, 0.86f}, {0.38f, 0.30f, 0.64f}};

// A rounded tile in the app's colour, the symbol then painted on it.
Canvas Tile(const Accent& accent) {
    Canvas canvas(128, 128);
    // Half sizes of 60 about the centre at 64 leave a transparent margin of 4 pixels on each side.
    canvas.Fill(Canvas::Box(64, 64, 60, 60, 26), accent.top, accent.bottom);
    return canvas;
}

// A keypad: three rows of three keys and the 0 below.
Canvas DialerIcon() {
    Canvas canvas = Tile(kDialer);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            canvas.Fill(Canvas::Circle(40.0f + 24.0f * column, 30.0f + 22.0f * row, 8.0f), kWhite);
    // One more step of 22 below the rows at y 30, 52 and 74, under the middle column at x 64.
    canvas.Fill(Canvas::Circle(64, 96, 8.0f), kWhite);
    return canvas;
}

// Paints a faint body, the rim over it and a highlight to the upper left. The highlight scales
// with the radius (for 10, a dot of radius 1.8 lies 4 pixels left and 4 up), while the rim stays 5
// pixels thick.
void Bubble(Canvas& canvas, float x, float y, float radius) {
    canvas.Fill(Canvas::Circle(x, y, radius), {1.0f, 1.0f, 1.0f, 0.22f});
    canvas.Fill(Canvas::Ring(x, y, radius, 2.5f), kWhite);
    canvas.Fill(Canvas::Circle(x - radius * 0.4f, y - radius * 0.4f, radius * 0.18f), kWhite);
}

Canvas BubblesIcon() {
    Canvas canvas = Tile(kBubbles);
    Bubble(canvas, 52, 76, 27);
    Bubble(canvas, 88, 42, 17);
    Bubble(canvas, 92, 90, 10);
    return canvas;
}

Canvas SettingsIcon() {
    Canvas canvas = Tile(kSettings);
    Shape gear = Canvas::Circle(64, 64, 29);
    // Each tooth is the same box above the centre, turned by 0, 45 and so on to 315 degrees. The
    // box spans y 21 to 39 and the disc reaches up to y 35, so they overlap and leave no gap.
    for (int tooth = 0; tooth < 8; ++tooth)
        gear = Canvas::Union(std::move(gear),
                             Canvas::Turned(Canvas::Box(64, 30, 8, 9, 2), 64, 64, 45.0f * tooth));
    // The hole is cut from the finished union, not painted over it, so the tile's gradient shows
    // through.
    canvas.Fill(Canvas::Without(std::move(gear), Canvas::Circle(64, 64, 12)), kWhite);
    return canvas;
}

// Behind an icon: a soft rim that its renderer's colour lights up.
Canvas Glow() {
    Canvas canvas(142, 142);
    // Five nested boxes, each 1.5 pixels smaller on every side and more opaque, from 0.10 to 0.38.
    // Their alphas build up where they overlap: 0.10 at the rim, 0.17 + 0.10 * 0.83 = 0.253 after
    // the second box and about 0.76 in the middle.
    for (int step = 0; step < 5; ++step)
        canvas.Fill(Canvas::Box(71, 71, 70.0f - 1.5f * step, 70.0f - 1.5f * step, 32.0f - 1.0f * step),
                    {1.0f, 1.0f, 1.0f, 0.10f + 0.07f * step});
    return canvas;
}

Canvas Key() {
    Canvas canvas(52, 52);
    // Stays visible as an edge 2 pixels wide around the smaller face painted next.
    canvas.Fill(Canvas::Box(26, 26, 25, 25, 9), {0.55f, 0.60f, 0.70f});
    canvas.Fill(Canvas::Box(26, 26, 23, 23, 8), {0.92f, 0.94f, 0.98f}, {0.74f, 0.78f, 0.87f});
    return canvas;
}

Canvas Close() {
    Canvas canvas(40, 40);
    canvas.Fill(Canvas::Circle(20, 20, 19), {0.92f, 0.30f, 0.28f}, {0.74f, 0.16f, 0.16f});
    // The two strokes cross at the disc's centre, (20, 20).
    canvas.Fill(Canvas::Segment(13, 13, 27, 27, 2.5f), kWhite);
    canvas.Fill(Canvas::Segment(27, 13, 13, 27, 2.5f), kWhite);
    return canvas;
}

Canvas Toggle(bool on) {
    Canvas canvas(64, 34);
    const Color track = on ? Color{0.25f, 0.75f, 0.45f} : Color{0.42f, 0.45f, 0.52f};
    // The corner radius equals the half height, so the track ends in half circles, centred at x 32
    // - 15 = 17 and 32 + 15 = 47. The knob sits on one of these centres and so keeps an even gap
    // of 4 pixels to the track's end.
    canvas.Fill(Canvas::Box(32, 17, 31, 16, 16), track);
    canvas.Fill(Canvas::Circle(on ? 47.0f : 17.0f, 17, 12), kWhite);
    return canvas;
}

Canvas WatchStatus(bool connected) {
    Canvas canvas(48, 48);
    const Color body = connected ? Color{0.30f, 0.80f, 0.50f} : Color{0.55f, 0.58f, 0.64f};
    // The two strap pieces reach y 16 and y 32. The case, painted after them, spans y 10 to 38 and
    // covers their inner ends.
    canvas.Fill(Canvas::Box(24, 8, 7, 8, 2), body);
    canvas.Fill(Canvas::Box(24, 40, 7, 8, 2), body);
    canvas.Fill(Canvas::Box(24, 24, 13, 14, 5), body);
    // Smaller than the case by 4 pixels on each side, which leaves a rim in the body's colour.
    canvas.Fill(Canvas::Box(24, 24, 9, 10, 3), {0.10f, 0.12f, 0.16f});
    // Painted last, so that the hand lies on the dark face and the stroke for a lost connection
    // crosses the whole watch.
    if (connected)
        canvas.Fill(Canvas::Segment(24, 24, 24, 18, 1.5f), body);
    else
        canvas.Fill(Canvas::Segment(8, 40, 40, 8, 3.0f), {0.90f, 0.28f, 0.26f});
    return canvas;
}

// The app window's picture: a dark panel with a header in the app's colour, or only the header for an
// app that shows the world around it.
Canvas Panel(const Accent& accent, bool body) {
    Canvas canvas(490, 440);
    if (body) {
        canvas.Fill(Canvas::Box(245, 220, 244, 219, 26), kPanelEdge);
        canvas.Fill(Canvas::Box(245, 220, 242, 217, 24), kPanel);
        // The header is the panel's own shape with everything below y 270 - 217 = 53 cut away, so
        // it keeps the round upper corners and gets a straight lower edge. The cutting box is
        // wider than the panel, 250 against 242, so that no strip is left at the sides. As the
        // gradient spans all 440 rows, the header shows only about its first eighth.
        canvas.Fill(Canvas::Without(Canvas::Box(245, 220, 242, 217, 24), Canvas::Box(245, 270, 250, 217, 0)),
                    accent.top, accent.bottom);
    } else {
        // Covers the same rows as the header above, y 3 to 53, but with all four corners round;
        // the rest of the picture stays transparent.
        canvas.Fill(Canvas::Box(245, 28, 242, 25, 24), accent.top, accent.bottom);
    }
    return canvas;
}

// Behind the menu's icons, and behind the lock prompt's text.
Canvas Plate(int width, int height, float cornerRadius) {
    Canvas canvas(width, height);
    const float x = 0.5f * width;
    const float y = 0.5f * height;
    canvas.Fill(Canvas::Box(x, y, x - 1, y - 1, cornerRadius), kPanelEdge);
    // Both the half sizes and the corner radius shrink by 2, so the edge keeps its width around
    // the corners.
    canvas.Fill(Canvas::Box(x, y, x - 3, y - 3, cornerRadius - 2), kPanel);
    return canvas;
}

// The name may hold a folder, as in "icons/key"; it is created first, and one that already exists
// is no error.
void Write(const std::filesystem::path& folder, const std::string& name, const Canvas& canvas) {
    const std::filesystem::path path = folder / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    PngFile::Write(path.string(), canvas.Picture());
    std::cout << path.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 stands for a wrong call and 1 for a failure while drawing or writing.
    if (argc != 2) {
        std::cerr << "usage: kavu_draw_pictures FOLDER\n";
        return 2;
    }
    // Each picture is written before the next is drawn, so a failure leaves the earlier files in
    // place.
    try {
        const std::filesystem::path folder = argv[1];
        Write(folder, "icons/dialer", DialerIcon());
        Write(folder, "icons/bubbles", BubblesIcon());
        Write(folder, "icons/settings", SettingsIcon());
        Write(folder, "icons/glow", Glow());
        Write(folder, "icons/key", Key());
        Write(folder, "icons/close", Close());
        Write(folder, "icons/toggle-on", Toggle(true));
        Write(folder, "icons/toggle-off", Toggle(false));
        Write(folder, "icons/watch-connected", WatchStatus(true));
        Write(folder, "icons/watch-disconnected", WatchStatus(false));
        Write(folder, "panels/dialer", Panel(kDialer, true));
        Write(folder, "panels/settings", Panel(kSettings, true));
        Write(folder, "panels/bubbles", Panel(kBubbles, false));
        Write(folder, "panels/menu", Plate(614, 256, 30));
        Write(folder, "panels/prompt", Plate(256, 48, 24));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
