/*
 * Finds a shared object at the first request and resolves symbols in it. ModuleSymbol tries the
 * program's folder, the installed folder and then the added ones, and keeps the outcome by file
 * name. A failure is kept as well, so a folder added later does not bring a second search for that
 * file. One lock guards the outcomes, another the added folders.
 */
#include "framework_core/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QStringList>

namespace fw {

namespace {

QMutex& FoldersLock()
{
    static QMutex lock;
    return lock;
}

QStringList& AddedFolders()
{
    static auto* const folders = new QStringList;
    return *folders;
}

} // namespace

void AddModuleFolder(const QString& folder)
{
    const QMutexLocker hold(&FoldersLock());
    if (!folder.isEmpty() && !AddedFolders().contains(folder))
        AddedFolders() << folder;
}

void* ModuleSymbol(const QString& fileName, const char* symbol, QString* reason)
{
    struct Loaded {
        QLibrary* lib = nullptr;   // never unloaded: Qt would close it at exit, under its users
        QString failure;
    };
    static QMutex lock;
    // Kept, like the modules, to the very end (no destructor at exit).
    static auto* const loaded = new QHash<QString, Loaded>;
    QHash<QString, Loaded>& modules = *loaded;
    const QMutexLocker hold(&lock);
    auto it = modules.find(fileName);
    if (it == modules.end()) {
        Loaded l;
        QStringList folders;
        // applicationDirPath needs the application object.
        if (QCoreApplication::instance())
            folders << QCoreApplication::applicationDirPath();
        folders << QStringLiteral(ORVANE_MODULE_INSTALL_DIR);
        {
            // Held only while the list is copied, not during loading.
            const QMutexLocker holdFolders(&FoldersLock());
            folders << AddedFolders();
        }
        for (const QString& folder : folders) {
            const QString path = QDir(folder).filePath(fileName);
            if (!QFileInfo::exists(path))
                continue;
            auto* lib = new QLibrary(path);
            lib->setLoadHints(QLibrary::PreventUnloadHint);
            if (lib->load()) {
                l.lib = lib;
                break;
            }
            // A file that exists but does not load does not stop the search; if no folder gives a
            // usable one, the last such error becomes the reason.
            l.failure = lib->errorString();
            delete lib;
        }
        if (!l.lib && l.failure.isEmpty())
            l.failure = fileName + QStringLiteral(" was not found.");
        it = modules.insert(fileName, l);
    }
    void* address = it->lib ? reinterpret_cast<void*>(it->lib->resolve(symbol)) : nullptr;
    if (!address && reason)
        *reason = it->lib ? it->lib->errorString() : it->failure;
    return address;
}

} // namespace fw
