#pragma once
// Pictures the form and its painting handlers use. The bundle's own artwork is taken when it
// is there; otherwise a simple picture drawn here stands in for it.
#include "framework_ui/Picture.h"

#include <memory>

namespace FormArt {

// The Home page backdrop; null when neither the bundle picture nor a drawing is available.
std::shared_ptr<fw::Picture> HomeBackdrop();

} // namespace FormArt
