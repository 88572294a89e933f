#pragma once
// Small field and canvas classes of the main window: value fields that carry a value-kind
// code, their display-only twins that never take typing, and a canvas that never erases
// before it repaints.
#include "framework_ui/Canvas.h"
#include "framework_ui/TextControls.h"

// A text field for one segment value; valType tells the editor which limits apply
// (1 percentage, 2 time in seconds, 3 frequency, 4 pitch).
class ValueField : public fw::TextField {
    Q_OBJECT
public:
    QString ClassName() const override { return QStringLiteral("ValueField"); }
    int valType = 0;
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
};

// Shows a value the program writes; no key changes it. Opening it makes it enabled, not
// read-only, and keeps it out of the undo kit.
class ValueFieldRead : public fw::TextField {
    Q_OBJECT
public:
    ValueFieldRead();
    QString ClassName() const override { return QStringLiteral("ValueFieldRead"); }
    int valType = 0;

    void Event_Open();
    bool Event_KeyDown(const QString& key);
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
};

// A time part field of the segment editor.
class TimeVal : public fw::TextField {
    Q_OBJECT
public:
    QString ClassName() const override { return QStringLiteral("TimeVal"); }
    int valType = 0;
    bool vChanged = false;

    // Whether the text's last change was the user's editing (typing, a paste, cut or delete
    // from a menu, a middle-click paste, a drop) rather than code's; answers true once for
    // each such edit, so a later assignment from code is never taken for one.
    bool TakeUserEdit();
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
};

// A time part the program shows: clicks place no insertion point and keys change nothing.
class TimeValRead : public fw::TextField {
    Q_OBJECT
public:
    TimeValRead();
    QString ClassName() const override { return QStringLiteral("TimeValRead"); }
    int valType = 0;
    bool vChanged = false;

    bool Event_MouseDown(int x, int y);
    bool Event_KeyDown(const QString& key);
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
};

// A canvas whose repaints always draw over the old picture, whatever erase flag a caller passes.
class WinCanvas : public fw::Canvas {
    Q_OBJECT
public:
    WinCanvas();
    QString ClassName() const override { return QStringLiteral("WinCanvas"); }
    using fw::Canvas::Refresh;
    void Refresh(bool eraseBackground);
    void Invalidate(bool eraseBackground = true);
};
