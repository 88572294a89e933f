#pragma once
// Where the main window opens: its stored place and size, held to the screen it opens on.
#include <QSize>

namespace lifecycle {

struct Geometry {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// The design size of the main window; it never opens smaller.
inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 667;

// Reads "Window Top", "Window Left", "Window Width" and "Window Height" from the preferences.
// Missing edges centre the window (of its current size) on the screen; a stored edge beyond
// the screen's available area puts that edge at 0; a size below the design size is raised to it.
Geometry RestoredGeometry(const QSize& screen, const QSize& available, const QSize& current);

} // namespace lifecycle
