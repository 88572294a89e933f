/*
 * Keeps a picture behind a window's controls as one child widget of the content area. That widget
 * is also the only record of the picture: setting and reading both find it by object name, and
 * reading without one gives null. It is created at the first non-null picture and afterwards
 * reused, so clearing the picture only empties and hides it.
 */
#include "framework_ui/WindowBackdrop.h"

#include "framework_ui/Picture.h"
#include "framework_ui/Window.h"

#include <QPainter>

namespace fw {

namespace {

// The lowest child of the content area; the pointer passes through it to the window.
class BackdropView : public QWidget {
public:
    explicit BackdropView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("backdrop"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    void SetPicture(std::shared_ptr<Picture> p)
    {
        picture = std::move(p);
        setGeometry(0, 0, picture ? picture->Width() : 0, picture ? picture->Height() : 0);
        // Moves the view under its siblings on every change, so it cannot cover controls already
        // in the content area.
        lower();
        setVisible(picture != nullptr);
        update();
    }
    std::shared_ptr<Picture> picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!picture)
            return;
        QPainter p(this);
        p.drawImage(0, 0, picture->ImageForDrawing());
    }
};

BackdropView* ViewOf(const Window& w)
{
    return w.Content()->findChild<BackdropView*>(QStringLiteral("backdrop"), Qt::FindDirectChildrenOnly);
}

} // namespace

void SetWindowBackdrop(Window& w, std::shared_ptr<Picture> picture)
{
    BackdropView* view = ViewOf(w);
    if (!view) {
        if (!picture)
            return;
        view = new BackdropView(w.Content());
    }
    view->SetPicture(std::move(picture));
}

std::shared_ptr<Picture> WindowBackdrop(const Window& w)
{
    const BackdropView* view = ViewOf(w);
    return view ? view->picture : nullptr;
}

} // namespace fw
