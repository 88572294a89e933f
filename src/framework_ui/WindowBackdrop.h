#pragma once
// A window's backdrop: a picture drawn at the content area's top left, over the back colour
// and under every control.
#include <memory>

namespace fw {

class Picture;
class Window;

// Null takes the backdrop away.
void SetWindowBackdrop(Window& w, std::shared_ptr<Picture> picture);
std::shared_ptr<Picture> WindowBackdrop(const Window& w);

} // namespace fw
