// File > Export > Mind Workstation Session with a name typed without a suffix: the file is
// saved under the name with the export's suffix, as every save dialog does with its filter's.
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "AppWindowFixture.h"

#include <QFileInfo>

namespace {
class SaveSuffix : public AppWindowTest {};
} // namespace

TEST_F(SaveSuffix, AnExportNamedWithoutASuffixIsSavedWithTheExportsSuffix)
{
    fw::DialogScript::PushPath(WriteSessionFile("three.orl", {0, 30, 30}));
    ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("File"), QStringLiteral("Open")}));
    const QString typed = QDir(dir.path()).filePath(QStringLiteral("relax20_mw"));
    fw::DialogScript::PushPath(typed);
    ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("File"), QStringLiteral("Export"),
                                       QStringLiteral("Mind Workstation Session")}));
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    EXPECT_FALSE(QFileInfo::exists(typed));
    QFile saved(typed + QStringLiteral(".mws"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("<"));
}
