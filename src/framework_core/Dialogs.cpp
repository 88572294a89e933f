#include "framework_core/Dialogs.h"

#include "framework_base/DialogScriptState.h"

#include "framework_base/FolderItem.h"
#include "framework_core/FileDialogPlace.h"
#include "framework_core/StartFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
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

// The suffixes a save dialog's filter stands for, the one a name gets first ("Sessions
// (*.orl *.ORL)" gives "orl", "ORL"); none for a filter of any name ("*", "*.*").
QStringList filterSuffixes(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    QStringList out;
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!pattern.startsWith(QLatin1String("*.")))
            break;
        const QString suffix = pattern.mid(2);
        const bool plain = !suffix.isEmpty()
                           && std::none_of(suffix.begin(), suffix.end(), [](QChar c) {
                                  return c == QLatin1Char('*') || c == QLatin1Char('?')
                                         || c == QLatin1Char('[') || c == QLatin1Char('.');
                              });
        if (!plain)
            break;
        out << suffix;
    }
    return out;
}

// The one name a save dialog saves under, decided before it asks whether to replace a file:
// a name that does not end with one of the filter's suffixes gets the first, whatever points
// it holds ("relax.v2" is saved as "relax.v2.orl"). A folder, an empty answer and a filter of
// any name leave the name as it is.
QString savedName(const QString& path, const QString& filter)
{
    const QStringList suffixes = filterSuffixes(filter);
    if (path.isEmpty() || suffixes.isEmpty() || QFileInfo(path).isDir())
        return path;
    const QString name = QFileInfo(path).fileName();
    for (const QString& suffix : suffixes) {
        const QString ending = QLatin1Char('.') + suffix;
        if (name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive))
            return path;
    }
    return path + (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffixes.first();
}

// The save dialog shown when nothing is scripted. Before its own question whether to replace
// an existing file, the name typed gets its suffix (savedName), so the question is about the
// file that is then written, and the caller receives that very name.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = selectedFiles().value(0);
        if (name && !typed.isEmpty() && name->text() != QLatin1String("..")) {
            const QString saved = savedName(typed, selectedNameFilter());
            if (saved != typed && saved.startsWith(typed))
                name->setText(name->text() + saved.mid(typed.size()));
        }
        QFileDialog::accept();
    }
};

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
            path = savedName(path, o.filters.value(0));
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
    // Boxes that only tell (OK alone) are shown one at a time: news raised while one is up (by
    // a timer or an event of the box's own event loop) is never stacked on it, and its caller
    // does not wait on it. The same news is dropped; other news waits its turn, each text once
    // and at most kMostWaiting of them (a newer one takes the place of the oldest), and shows
    // once the box that is up has been closed.
    struct News {
        QString text, title;
        int buttons;
    };
    static QStringList showing;
    static QList<News> waiting;
    constexpr int kMostWaiting = 4;
    const bool tellOnly = (buttons & 0xF) == MB_OK;
    if (tellOnly && showing.contains(text))
        return MR_OK;
    if (tellOnly && !showing.isEmpty() && !DialogScript::Active() && canShowWidgets()) {
        if (std::none_of(waiting.cbegin(), waiting.cend(), [&](const News& n) { return n.text == text; })) {
            if (waiting.size() >= kMostWaiting)
                waiting.removeFirst();
            waiting.append({text, title, buttons});
        }
        return MR_OK;
    }
    if (tellOnly)
        showing.append(text);
    const auto shown = qScopeGuard([&] {
        if (!tellOnly)
            return;
        showing.removeOne(text);
        // The news that waited for this box, in its turn.
        if (showing.isEmpty() && !waiting.isEmpty()) {
            const News next = waiting.takeFirst();
            MsgBox(next.text, next.buttons, next.title);
        }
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
    auto* d = kind == QLatin1String("Save") ? new SaveFileDialog(parent, o.title, StartFolder(o.initialFolder))
                                            : new QFileDialog(parent, o.title, StartFolder(o.initialFolder));
    if (kind == QLatin1String("Folder")) {
        d->setFileMode(QFileDialog::Directory);
        d->setOption(QFileDialog::ShowDirsOnly);
    } else if (kind == QLatin1String("Save")) {
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
        // The system's dialogs ask about the name as typed, before the suffix is added.
        d->setOption(QFileDialog::DontUseNativeDialog);
        if (!o.suggestedName.isEmpty())
            d->selectFile(o.suggestedName);
    } else {
        d->setFileMode(kind == QLatin1String("OpenMany") ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!o.filters.isEmpty())
        d->setNameFilters(o.filters);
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
