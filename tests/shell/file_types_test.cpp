// The eleven file types, their accessors and their registration.
#include "shell/FileTypes.h"
#include "framework_base/FolderItem.h"

#include <gtest/gtest.h>

// Compares the file type table, field by field and in order, with a literal copy, then checks what
// is derived from it: accessors, extension lists, dialog filters, name matching and suffix
// editing. The accessors hand out references to shared objects. Only the look-ups through
// fw::FolderItem run after an explicit _Initialize(); the other checks use the types directly.
TEST(FileTypes, TheElevenTypes)
{
    struct Row { const char* name; const char* ext; const char* type; const char* creator; };
    const Row rows[] = {
        { "orn", ".orn;.ORN;.Orn", "orn", "????" },
        { "orl", ".orl;.ORL;.Orl", "orl", "????" },
        { "text/html", ".htm;.html", "TEXT", "????" },
        { "mws", ".mws", "mws", "????" },
        { "audio/mp3", ".mp3;.swa", "Mp3 ", "" },
        { "application/zip", ".zip", "ZIP ", "" },
        { "audio/wav", ".wav", "wav", "" },
        { "orp", ".orp", "orp", "????" },
        { "application/macbinary", ".bin", "", "" },
        { "text/plain", ".txt", "TEXT", "????" },
        { "gnaural", ".gnaural", "gnaural", "" },
    };
    const auto& all = FileTypes1::All();
    // A wrong size ends the test here, since the loop below indexes all[i] up to 10.
    ASSERT_EQ(all.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(all[i].Name, QString::fromLatin1(rows[i].name));
        EXPECT_EQ(all[i].Extensions, QString::fromLatin1(rows[i].ext));
        EXPECT_EQ(all[i].MacType, QString::fromLatin1(rows[i].type));
        EXPECT_EQ(all[i].MacCreator, QString::fromLatin1(rows[i].creator));
    }
}

TEST(FileTypes, AccessorsReturnTheSameObjects)
{
    // Comparing addresses shows that two calls refer to one object, not to equal copies.
    EXPECT_EQ(&FileTypes1::OrvaneBasicSession(), &FileTypes1::OrvaneBasicSession());
    EXPECT_EQ(QString(FileTypes1::OrvaneBasicSession()), QStringLiteral("orl"));
    EXPECT_EQ(FileTypes1::OrvaneInternalSession().Name, QStringLiteral("orn"));
    EXPECT_EQ(FileTypes1::MindWorkstationSession().Name, QStringLiteral("mws"));
    EXPECT_EQ(FileTypes1::Mp3().Name, QStringLiteral("audio/mp3"));
    EXPECT_EQ(FileTypes1::ApplicationZip().Name, QStringLiteral("application/zip"));
    EXPECT_EQ(FileTypes1::AudioWav().Name, QStringLiteral("audio/wav"));
    EXPECT_EQ(FileTypes1::OrvaneWizardPreset().Name, QStringLiteral("orp"));
    EXPECT_EQ(FileTypes1::Gnaural().Name, QStringLiteral("gnaural"));
    // The stored string ".orl;.ORL;.Orl" is split at the semicolons, with order and spelling kept.
    EXPECT_EQ(FileTypes1::OrvaneBasicSession().ExtensionList(),
              (QStringList{ ".orl", ".ORL", ".Orl" }));
    EXPECT_EQ(FileTypes1::OrvaneBasicSession().DialogFilter(),
              QStringLiteral("orl (*.orl *.ORL *.Orl)"));
}

TEST(FileTypes, RegisteredForFilesAndDrops)
{
    FileTypes1::_Initialize();
    // No file is created at these paths, so the type has to come from the name alone.
    EXPECT_EQ(fw::FolderItem(QStringLiteral("/tmp/a.Orl")).Type(), QStringLiteral("orl"));
    EXPECT_EQ(fw::FolderItem(QStringLiteral("/tmp/a.ORN")).Type(), QStringLiteral("orn"));
    EXPECT_EQ(fw::FolderItem(QStringLiteral("/tmp/song.swa")).Type(), QStringLiteral("audio/mp3"));
    EXPECT_EQ(fw::FolderItem(QStringLiteral("/tmp/x.gnaural")).Type(), QStringLiteral("gnaural"));
    // The table lists only ".swa", so this match has to ignore case.
    EXPECT_TRUE(FileTypes1::Mp3().Matches(QStringLiteral("track.SWA")));
    EXPECT_FALSE(FileTypes1::OrvaneBasicSession().Matches(QStringLiteral("a.orn")));
}

// The flows name, recognise and complete session files through their type's suffix.
TEST(FileTypes, SuffixHelpersOfTheFlows)
{
    const FileType& orl = FileTypes1::OrvaneBasicSession();
    // The suffix is the first entry of the extension list, here ".orl" out of three spellings.
    EXPECT_EQ(orl.Suffix(), QStringLiteral(".orl"));
    EXPECT_EQ(FileTypes1::TextPlain().Suffix(), QStringLiteral(".txt"));
    EXPECT_EQ(QStringList{ FileTypes1::TextPlain().DialogFilter() },
              QStringList{ QStringLiteral("text/plain (*.txt)") });

    // When has is true, WithoutSuffix drops the ending and WithSuffix returns the name unchanged,
    // so ".ORL" keeps its capitals. When it is false, WithoutSuffix changes nothing and WithSuffix
    // appends ".orl", as in "a.orn" to "a.orn.orl". Only the very end of the name counts, and the
    // dot is part of the suffix.
    struct Case { const char* name; bool has; const char* without; const char* with; };
    const Case cases[] = {
        { "a.orl", true, "a", "a.orl" },
        { "/x/My Session.ORL", true, "/x/My Session", "/x/My Session.ORL" },
        { ".orl", false, ".orl", ".orl.orl" },           // no name before the suffix
        { "a.orl.txt", false, "a.orl.txt", "a.orl.txt.orl" },
        { "a.orn", false, "a.orn", "a.orn.orl" },
        { "aorl", false, "aorl", "aorl.orl" },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(orl.HasSuffix(name), c.has) << c.name;
        EXPECT_EQ(orl.WithoutSuffix(name), QString::fromUtf8(c.without)) << c.name;
        EXPECT_EQ(orl.WithSuffix(name), QString::fromUtf8(c.with)) << c.name;
    }
}
