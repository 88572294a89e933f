// The zip reader and the CRC-32 on archives built here.
#include "plugins/Zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QString Build(const QTemporaryDir& dir, const QList<QPair<QString, QByteArray>>& entries)
{
    const QString path = dir.filePath(QStringLiteral("t.zip"));
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& e : entries) {
        if (e.first.endsWith(QLatin1Char('/'))) {
            zip_dir_add(z, e.first.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        void* data = malloc(size_t(std::max<qsizetype>(1, e.second.size())));
        memcpy(data, e.second.constData(), size_t(e.second.size()));
        zip_source_t* s = zip_source_buffer(z, data, zip_uint64_t(e.second.size()), 1);
        zip_file_add(z, e.first.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(z);
    return path;
}

QByteArray Read(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Crc32, StandardCheckValues)
{
    EXPECT_EQ(plugins::Crc32(QByteArray()), 0u);
    EXPECT_EQ(plugins::Crc32(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(plugins::Crc32(QByteArray("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

TEST(ZipReader, ListsAndExtractsEntriesWithinTheirLimit)
{
    QTemporaryDir dir;
    const QByteArray big(5000, 'b');
    const QString path = Build(dir, {{QStringLiteral("fw/"), {}}, {QStringLiteral("fw/a.bin"), "AAA"},
                                     {QStringLiteral("big.bin"), big}});
    plugins::ZipReader zip;
    ASSERT_TRUE(zip.Open(path));
    ASSERT_EQ(zip.Count(), 3);
    EXPECT_TRUE(zip.At(0).folder);
    EXPECT_EQ(zip.At(1).name, QStringLiteral("fw/a.bin"));
    EXPECT_EQ(zip.At(2).size, 5000);
    EXPECT_FALSE(zip.At(1).link);

    const QString out = dir.filePath(QStringLiteral("out.bin"));
    EXPECT_FALSE(zip.Extract(0, out, 1 << 20));   // a folder
    EXPECT_TRUE(zip.Extract(1, out, 1 << 20));
    EXPECT_EQ(Read(out), QByteArray("AAA"));
    EXPECT_FALSE(zip.Extract(2, out, 4999));      // over the limit: the earlier file stays
    EXPECT_EQ(Read(out), QByteArray("AAA"));
    EXPECT_TRUE(zip.Extract(2, out, 5000));
    EXPECT_EQ(Read(out), big);
    EXPECT_FALSE(zip.Extract(7, out, 5000));
}

TEST(ZipReader, RefusesWhatIsNoArchive)
{
    QTemporaryDir dir;
    plugins::ZipReader zip;
    EXPECT_FALSE(zip.Open(dir.filePath(QStringLiteral("missing.zip"))));
    QFile f(dir.filePath(QStringLiteral("junk.zip")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 this is not really a zip archive at all");
    f.close();
    EXPECT_FALSE(zip.Open(f.fileName()));
    EXPECT_EQ(zip.Count(), 0);
}

} // namespace
