#pragma once
// The window-scaling kit: a window whose controls follow the window's size.
//
// When the window opens, the kit records the content size and every control's rectangle
// (the design), raises the window's own Open (ElasticWindow::OnOpen), and then rescales the
// controls to the window's size, which the Open handler may have changed. On every later
// resize it rescales first and then raises OnResizing and OnResized. Each scaling starts from
// the design rectangles, so repeated resizes never drift.
//
// Resize modes:
//   0  scale: position and size grow and shrink in proportion with the window;
//   1  locks: sizes stay, and the locks move and stretch the controls as the plain window does.
// In both modes a control locked on neither side of an axis keeps its design place on it in
// mode 1, and Ignore(name, true) keeps a control (every member of an array of that name)
// entirely out of the kit's hands.
#include "framework_ui/Canvas.h"
#include "framework_ui/Window.h"

#include <QHash>
#include <QRect>
#include <QSet>
#include <QSize>

namespace fw {

class ElasticWindow : public Window {
    Q_OBJECT
public:
    explicit ElasticWindow(QWidget* parent = nullptr);

    // The window's own Open event, raised by the kit between recording and rescaling. (The
    // plain Window::OnOpen is the kit's.)
    std::function<void()> OnOpen;

    int ResizeMode() const { return mMode; }
    void SetResizeMode(int mode) { mMode = mode == 1 ? 1 : 0; }
    void ResizeMode(int mode) { SetResizeMode(mode); }
    void Ignore(const QString& controlName, bool ignore = true);
    bool IsIgnored(const Control* c) const;

    // Records the current size and rectangles as the design (the kit does this at open).
    void RecordDesign();
    // Places every recorded control for the current size.
    void Rescale();
    QSize DesignSize() const { return mDesignSize; }
    QRect DesignRect(const Control* c) const { return mDesign.value(c); }

protected:
    void ContentResized(int oldW, int oldH, int newW, int newH) override;

private:
    QRect scaled(const Control* c, const QRect& d, int w, int h) const;
    int mMode = 0;
    QSet<QString> mIgnored;   // lower-case names
    QSize mDesignSize;
    QHash<const Control*, QRect> mDesign;
    bool mRecorded = false;
};

// The kit's canvas: a Canvas whose Paint handler takes only the Graphics and reports with its
// result whether it drew (the result is not used by the kit).
class ElasticCanvas : public Canvas {
    Q_OBJECT
public:
    QString ClassName() const override { return QStringLiteral("ElasticCanvas"); }
    std::function<bool(Graphics& g)> OnElasticPaint;

protected:
    void Paint(Graphics& g, const QList<QRect>& areas) override;
};

} // namespace fw
