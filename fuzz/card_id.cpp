// The card's identification file ORVANE/OrvaneSD.id: a volume named like the card is taken for
// it exactly when the file holds "OrvaneSD.id" in any letter case and nothing else.
#include "FuzzSupport.h"

#include "device/Card.h"
#include "globals/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Qt keeps a reference to argc, so the application object is built from the caller's own
// variables. Being static, it outlives every input.
ORVANE_FUZZ_INIT
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

// The folder and volume are set up once and shared by all inputs; only the file is rewritten. Its
// inner scope closes it, so the bytes are on disk before CheckForOrvane reads them. The message
// and volume are cleared first, or a card found for the previous input could pass for this one.
ORVANE_FUZZ_TARGET
{
    static QTemporaryDir dir;
    static const QString root = QDir(dir.path()).filePath("ORVANE SD");
    static const bool made = [] {
        // Opening a QFile for writing creates the file but not its folder.
        QDir().mkpath(QDir(root).filePath("ORVANE"));
        // The sizes are decimal: 4000000000 of 8000000000 bytes gives the "4.00GB/8.00GB" expected
        // below.
        fw::SetVolumesForTesting(QList<fw::TestVolume>{
            fw::TestVolume{fw::FolderItem(root), QStringLiteral("ORVANE SD"), 8000000000, 4000000000, {}}});
        return true;
    }();
    (void)made;
    const QByteArray bytes = fuzz::Bytes(data, size);
    {
        QFile f(QDir(root).filePath("ORVANE/OrvaneSD.id"));
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    Globals::hbMsg.clear();
    Globals::oVolume = fw::FolderItem();
    Globals::CheckForOrvane();
    const bool card = bytes.compare("OrvaneSD.id", Qt::CaseInsensitive) == 0;
    FUZZ_CHECK(Globals::oVolume.IsNull() != card,
               QStringLiteral("identification \"%1\" %2").arg(QString::fromLatin1(bytes.toPercentEncoding()),
                                                               card ? "was refused" : "was taken for the card"));
    FUZZ_CHECK(Globals::hbMsg == (card ? QStringLiteral("Mounted: ORVANE SD: 4.00GB/8.00GB")
                                       : QStringLiteral("Orvane not mounted")));
    return 0;
}
