// What another program drops on a window or a list: the bytes as its address list
// (text/uri-list) and as its text. The drop reader takes only local files, at most
// fw::kMaxDropFiles of them, and neither a list nor a text over fw::kMaxDropBytes; a window
// passes on only the files of the types it accepts.
#include "FuzzSupport.h"

#include "framework_ui/Window.h"

#include <QApplication>
#include <QMimeData>

ORVANE_FUZZ_INIT
{
    static QApplication app(*argc, *argv);
    return 0;
}

ORVANE_FUZZ_TARGET
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    QMimeData md;
    md.setData(QStringLiteral("text/uri-list"), bytes);
    md.setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
    const fw::DragItem item = fw::ReadDrop(&md);
    FUZZ_CHECK(item.Files.size() <= fw::kMaxDropFiles);
    FUZZ_CHECK(item.Text.size() <= fw::kMaxDropBytes);
    for (const QString& f : item.Files)
        FUZZ_CHECK(!f.isEmpty());

    static fw::Window* window = [] {
        auto* w = new fw::Window;
        w->AcceptFileDrop(QStringLiteral(".orl"));
        return w;
    }();
    QStringList passed;
    window->OnDropObject = [&](const fw::DragItem& dropped) { passed = dropped.Files; };
    const bool taken = window->Drop(&md);
    FUZZ_CHECK(taken == !passed.isEmpty());
    for (const QString& f : passed)
        FUZZ_CHECK(item.Files.contains(f) && f.endsWith(QLatin1String(".orl"), Qt::CaseInsensitive), f);
    return 0;
}
