#include "framework_core/Dialogs.h"

#include "framework_base/DialogScriptState.h"

#include "framework_base/FolderItem.h"
#include "framework_core/FileDialogPlace.h"
#include "framework_core/StartFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace fw {

namespace {

using DialogScript::detail::state;
using DialogScript::detail::IconOf;
using DialogScript::detail::ResultCaption;
using DialogScript::detail::ResultsOf;
using DialogScript::detail::SafeResult;

static_assert(MessageDialog::GraphicNote == 0 && MessageDialog::GraphicCaution == 1 &&
              MessageDialog::GraphicStop == 2 && MessageDialog::GraphicQuestion == 3 &&
              MessageDialog::GraphicNone == -1, "DialogScript::detail::IconOf gives these values");

// Real dialogs need a widget application; a console run (or a test without one) answers
// with the default instead of crashing.
bool canShowWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QMessageBox::Icon qtIcon(int graphic)
{
    switch (graphic) {
    case MessageDialog::GraphicNote: return QMessageBox::Information;
    case MessageDialog::GraphicCaution: return QMessageBox::Warning;
    case MessageDialog::GraphicStop: return QMessageBox::Critical;
    case MessageDialog::GraphicQuestion: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

void record(DialogRecord r) { DialogScript::detail::Record(std::move(r)); }

void recordPath(const QString& kind, const FileDialogOptions& o, const QString& answer)
{
    DialogRecord r{kind, o.title, kind == QLatin1String("Save") ? o.suggestedName : o.initialFolder,
                   answer, {}, -1, o.prompt};
    if (!o.acceptCaption.isEmpty())
        r.buttons << o.acceptCaption;
    record(std::move(r));
}

const QPoint kPlatformPlace(-1, -1);

// The suffix that a save dialog's filter gives a name typed without one: that of its first
// pattern ("Sessions (*.orl *.ORL)" gives "orl"); none for a filter of any name ("*", "*.*").
QString filterSuffix(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    const QString first = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString suffix = first.mid(2);
    for (QChar c : suffix)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char('.'))
            return {};
    return suffix;
}

// A saved name typed without a suffix (no point in it, as the dialogs judge) gets the filter's.
QString withFilterSuffix(const QString& path, const QString& filter)
{
    const QString suffix = filterSuffix(filter);
    if (path.isEmpty() || suffix.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.'))
        || QFileInfo(path).isDir())
        return path;
    return path + QLatin1Char('.') + suffix;
}

// The paths the user chose in a real dialog; none when cancelled.
QStringList runFileDialog(const QString& kind, const FileDialogOptions& o, QPoint place = kPlatformPlace)
{
    std::unique_ptr<QFileDialog> d(place == kPlatformPlace
                                       ? MakeFileDialog(kind, o, QApplication::activeWindow())
                                       : MakeFileDialogAt(kind, o, place.x(), place.y(),
                                                          QApplication::activeWindow()));
    if (d->exec() != QDialog::Accepted)
        return {};
    return d->selectedFiles();
}

QString startFolder(const FileDialogOptions& o) { return StartFolder(o.initialFolder); }

QString askPath(const QString& kind, const FileDialogOptions& o, QPoint place = kPlatformPlace)
{
    auto& s = state();
    if (s.active || !canShowWidgets()) {
        QString path;
        if (s.active && !s.paths.empty()) {
            path = s.paths.front();
            s.paths.pop_front();
        }
        if (kind == QLatin1String("Save"))
            path = withFilterSuffix(path, o.filters.value(0));
        recordPath(kind, o, path);
        if (s.active) {
            s.startFolders << startFolder(o);
            s.places << place;
        }
        return path;
    }
    return runFileDialog(kind, o, place).value(0);
}

QStringList askPaths(const FileDialogOptions& o, QPoint place)
{
    auto& s = state();
    if (s.active || !canShowWidgets()) {
        QString joined;
        if (s.active && !s.paths.empty()) {
            joined = s.paths.front();
            s.paths.pop_front();
        }
        recordPath(QStringLiteral("OpenMany"), o, joined);
        if (s.active) {
            s.startFolders << startFolder(o);
            s.places << place;
        }
        return joined.isEmpty() ? QStringList() : joined.split(QLatin1Char('\n'));
    }
    return runFileDialog(QStringLiteral("OpenMany"), o, place);
}

} // namespace

int MsgBox(const QString& text, int buttons, const QString& title)
{
    // A box that only tells (OK alone) is shown once at a time: the same news raised again
    // while its box is up (a timer or an event of the box's own event loop) is not stacked on
    // it, and does not wait on it.
    static QStringList showing;
    const bool tellOnly = (buttons & 0xF) == MB_OK;
    if (tellOnly && showing.contains(text))
        return MR_OK;
    if (tellOnly)
        showing.append(text);
    const auto shown = qScopeGuard([&] {
        if (tellOnly)
            showing.removeOne(text);
    });
    if (const std::optional<int> scripted = DialogScript::ScriptedMsgBox(text, buttons, title))
        return *scripted;
    const QList<int> offered = ResultsOf(buttons);
    if (!canShowWidgets()) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return SafeResult(offered);
    }
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(qtIcon(IconOf(buttons)));
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);   // texts may come from outside (a server): never markup
    box.setText(text);
    QList<QPair<QAbstractButton*, int>> map;
    for (int r : offered) {
        QMessageBox::StandardButton sb = QMessageBox::Ok;
        switch (r) {
        case MR_Cancel: sb = QMessageBox::Cancel; break;
        case MR_Abort: sb = QMessageBox::Abort; break;
        case MR_Retry: sb = QMessageBox::Retry; break;
        case MR_Ignore: sb = QMessageBox::Ignore; break;
        case MR_Yes: sb = QMessageBox::Yes; break;
        case MR_No: sb = QMessageBox::No; break;
        default: break;
        }
        map.append({box.addButton(sb), r});
    }
    int def = (buttons & MB_DefaultButton3) ? 2 : (buttons & MB_DefaultButton2) ? 1 : 0;
    if (def < map.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(map[def].first));
    box.exec();
    for (const auto& m : map)
        if (box.clickedButton() == m.first)
            return m.second;
    return SafeResult(offered);
}

MessageDialog::Button MessageDialog::ShowModal()
{
    auto& s = state();
    QStringList captions{ActionCaption};
    if (!AlternateCaption.isEmpty())
        captions << AlternateCaption;
    if (!CancelCaption.isEmpty())
        captions << CancelCaption;
    auto captionOf = [&](Button b) {
        return b == Action ? ActionCaption : b == Alternate ? AlternateCaption : CancelCaption;
    };
    if (s.active || !canShowWidgets()) {
        Button b = CancelCaption.isEmpty() ? Action : Cancel;
        if (s.active && !s.buttons.empty()) {
            b = Button(s.buttons.front());
            s.buttons.pop_front();
        }
        record({QStringLiteral("MessageDialog"), Message, Explanation, captionOf(b), captions, Icon, {}});
        if (!s.active)
            std::fprintf(stderr, "%s\n%s\n", qPrintable(Message), qPrintable(Explanation));
        return b;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(qtIcon(Icon));
    box.setWindowTitle(Title);
    box.setText(Message);
    box.setInformativeText(Explanation);
    QAbstractButton* action = box.addButton(ActionCaption, QMessageBox::AcceptRole);
    QAbstractButton* alternate = AlternateCaption.isEmpty() ? nullptr
                                 : box.addButton(AlternateCaption, QMessageBox::DestructiveRole);
    QAbstractButton* cancel = CancelCaption.isEmpty() ? nullptr
                              : box.addButton(CancelCaption, QMessageBox::RejectRole);
    box.setDefaultButton(qobject_cast<QPushButton*>(action));
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == action)
        return Action;
    if (alternate && box.clickedButton() == alternate)
        return Alternate;
    return cancel ? Cancel : Action;
}

QString GetOpenFile(const FileDialogOptions& o) { return askPath(QStringLiteral("Open"), o); }
QString GetSaveFile(const FileDialogOptions& o) { return askPath(QStringLiteral("Save"), o); }
QString SelectFolder(const FileDialogOptions& o) { return askPath(QStringLiteral("Folder"), o); }

QStringList GetOpenFiles(const FileDialogOptions& o) { return askPaths(o, kPlatformPlace); }
QStringList GetOpenFilesAt(const FileDialogOptions& o, int left, int top)
{
    return askPaths(o, QPoint(std::max(0, left), std::max(0, top)));
}
QString SelectFolderAt(const FileDialogOptions& o, int left, int top)
{
    return askPath(QStringLiteral("Folder"), o, QPoint(std::max(0, left), std::max(0, top)));
}

QFileDialog* MakeFileDialog(const QString& kind, const FileDialogOptions& o, QWidget* parent)
{
    auto* d = new QFileDialog(parent, o.title, StartFolder(o.initialFolder));
    if (kind == QLatin1String("Folder")) {
        d->setFileMode(QFileDialog::Directory);
        d->setOption(QFileDialog::ShowDirsOnly);
    } else if (kind == QLatin1String("Save")) {
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
        if (!o.suggestedName.isEmpty())
            d->selectFile(o.suggestedName);
    } else {
        d->setFileMode(kind == QLatin1String("OpenMany") ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!o.filters.isEmpty())
        d->setNameFilters(o.filters);
    if (kind == QLatin1String("Save") && !o.filters.isEmpty()) {
        // A name typed without a suffix gets the chosen filter's, before the dialog asks
        // whether to replace a file of that name.
        d->setDefaultSuffix(filterSuffix(d->selectedNameFilter()));
        QObject::connect(d, &QFileDialog::filterSelected, d,
                         [d](const QString& filter) { d->setDefaultSuffix(filterSuffix(filter)); });
    }
    if (!o.acceptCaption.isEmpty())
        d->setLabelText(QFileDialog::Accept, o.acceptCaption);
    if (!o.prompt.isEmpty()) {
        // The system's dialogs have no place for a prompt: the program's own shows it at the top.
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setLabelText(QFileDialog::LookIn, o.prompt);
    }
    return d;
}

QFileDialog* MakeFileDialogAt(const QString& kind, const FileDialogOptions& o, int left, int top,
                              QWidget* parent)
{
    QFileDialog* d = MakeFileDialog(kind, o, parent);
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return d;
    // The program's own dialog, since the system's go where the system puts them.
    d->setOption(QFileDialog::DontUseNativeDialog);
    const QRect area = screen->availableGeometry();
    const QSize size = d->sizeHint().boundedTo(area.size());
    const int x = std::min(area.left() + std::max(0, left), area.right() + 1 - size.width());
    const int y = std::min(area.top() + std::max(0, top), area.bottom() + 1 - size.height());
    d->move(std::max(x, area.left()), std::max(y, area.top()));
    return d;
}

bool ScriptModal(QObject* window, const QString& title)
{
    auto& s = state();
    if (!s.active)
        return false;
    record({QStringLiteral("Modal"), title, {}, {}, {}, -1, {}});
    if (!s.modals.empty()) {
        auto answer = std::move(s.modals.front());
        s.modals.pop_front();
        if (answer)
            answer(window);
    }
    return true;
}

QString StartFolder(const QString& initialFolder)
{
    if (!initialFolder.isEmpty() && QFileInfo(initialFolder).isDir())
        return initialFolder;
    const QString documents = SpecialFolder::Documents().NativePath();
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

namespace DialogScript {

void PushDialogButton(MessageDialog::Button b) { state().buttons.push_back(int(b)); }
const QStringList& StartFolders() { return state().startFolders; }
const QList<QPoint>& FileDialogPlaces() { return state().places; }

} // namespace DialogScript

} // namespace fw
