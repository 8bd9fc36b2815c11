/*
 * Writes settings through an indEnviron backed by a QtSettingsStore, then reads them back both
 * directly from a new store and through a second indEnviron, all in an INI file under a temporary
 * folder.
 */
#include "app/indEnviron.h"
#include "app/qt/QtSettingsStore.h"
#include "testsupport/TempDir.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr platform::Size kScreen{1920, 1080};

TEST(QtSettingsStore, QSettingsKeepsTheValuesInAnIniFileOfTheUser)
{
    testsupport::TempDir dir;
    // Points user-scope INI files at the temporary folder, so the test leaves the user's own
    // settings alone.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(dir.File("config")));
    {
        // The inner block ends this environment's life before anything is read back.
        indEnviron env(dir.File("q.lock"), std::make_unique<QtSettingsStore>("Software\\Maker\\Product"), kScreen);
        env.currentDirectory = "/home/u/radios, old";
        env.recent.Push("/home/u/a b.zqf");
        env.comPort = 12;
    }
    QtSettingsStore store("Software\\Maker\\Product");
    // The expected name drops the first part of the key path: "Software\\Maker\\Product" gives
    // Maker/Product.ini.
    EXPECT_EQ(store.FileName().toStdString(), dir.File("config") + "/Maker/Product.ini");
    EXPECT_EQ(store.ReadInt("Global", "ComPort"), 12);
    EXPECT_EQ(store.ReadString("Global", "Current Directory"), "/home/u/radios, old");
    EXPECT_EQ(store.ReadString("Recent File List", "Recent0"), "/home/u/a b.zqf");
    // A text value read as a number gives no value, not 0.
    EXPECT_EQ(store.ReadInt("Global", "Current Directory"), std::nullopt);

    indEnviron env(dir.File("q.lock"), std::make_unique<QtSettingsStore>("Software\\Maker\\Product"), kScreen);
    EXPECT_EQ(env.comPort, 12);
    EXPECT_EQ(env.recent.Entry(0), "/home/u/a b.zqf");
}

}  // namespace
