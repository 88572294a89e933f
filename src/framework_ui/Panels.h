#pragma once
// Page panels, tab panels, group boxes, containers and the drawn shapes (lines, rectangles).
//
// The controls on a page are not children of a clipping page widget: they are ordinary
// window-level controls whose parent is the panel and whose TabPanelIndex is page + 1, and
// the panel shows and hides them when its Value changes.
#include "framework_ui/Control.h"

#include <QStringList>

class QTabBar;

namespace fw {

class PanelBase : public Control {
    Q_OBJECT
public:
    // The page shown, 0-based. Change runs whenever it changes, by the user or by code.
    int Value() const { return mValue; }
    void SetValue(int page);
    int PanelCount() const { return mCount; }
    virtual void Append();
    virtual void Insert(int index);
    virtual void Remove(int index);
    std::function<void()> OnChange;
    // Entered by a drag over the panel (files or text being dragged).
    std::function<void()> OnDragEnter;

protected:
    explicit PanelBase(QWidget* w);
    bool IsPanel() const override { return true; }
    bool ShowsPage(int page) const override { return page == mValue; }
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void ValueShown() {}
    int mValue = 0;
    int mCount = 1;
};

class PagePanel : public PanelBase {
    Q_OBJECT
public:
    PagePanel();
    QString ClassName() const override { return QStringLiteral("PagePanel"); }
};

class TabPanel : public PanelBase {
    Q_OBJECT
public:
    TabPanel();
    QString ClassName() const override { return QStringLiteral("TabPanel"); }
    QString Caption(int page) const;
    void SetCaption(int page, const QString& caption);
    // All captions at once; the page count follows.
    void SetCaptions(const QStringList& captions);
    void Append() override;
    void Insert(int index) override;
    void Remove(int index) override;
    QTabBar* TabBar() const { return mTabs; }
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    void ValueShown() override;
private:
    QTabBar* mTabs;
};

class GroupBox : public Control {
    Q_OBJECT
public:
    GroupBox();
    QString ClassName() const override { return QStringLiteral("GroupBox"); }
    QString Caption() const { return mCaption; }
    void SetCaption(const QString& c);
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    QString mCaption;
};

// A plain area that holds other controls (its children keep window coordinates).
class ContainerControl : public Control {
    Q_OBJECT
public:
    ContainerControl();
    QString ClassName() const override { return QStringLiteral("ContainerControl"); }
    // Optional drawing over the background.
    std::function<void(QPainter& p)> OnPaintQt;
};

// A straight line between two points in window coordinates.
class Line : public Control {
    Q_OBJECT
public:
    Line();
    QString ClassName() const override { return QStringLiteral("Line"); }
    int X1() const { return mX1; }
    int Y1() const { return mY1; }
    int X2() const { return mX2; }
    int Y2() const { return mY2; }
    void SetPoints(int x1, int y1, int x2, int y2);
    int BorderWidth() const { return mWidthPx; }
    void SetBorderWidth(int w);
    QColor LineColor() const { return mColor; }
    void SetLineColor(const QColor& c);
    void SetBounds(int left, int top, int width, int height, bool moveChildren = true) override;
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    friend class LineWidget;
    void Place();
    int mX1 = 0, mY1 = 0, mX2 = 100, mY2 = 0;
    int mWidthPx = 1;
    QColor mColor = QColor(0, 0, 0);
    bool mPlacing = false;
};

// A filled rectangle with a border of BorderWidth pixels inside its box; with TopLeftColor and
// BottomRightColor set apart from each other the border has a bevelled look.
class Rectangle : public Control {
    Q_OBJECT
public:
    Rectangle();
    QString ClassName() const override { return QStringLiteral("Rectangle"); }
    QColor FillColor = QColor(255, 255, 255);
    QColor BorderColor = QColor(0, 0, 0);
    QColor TopLeftColor = QColor(0, 0, 0);
    QColor BottomRightColor = QColor(0, 0, 0);
    int BorderWidth = 1;
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    friend class RectWidget;
    bool mBorderSet = false;
};

} // namespace fw
