#include "Kestrove/Shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrove::app {
namespace {

QString uniqueName()
{
    return QStringLiteral("kestrove-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(SingleInstance, LaterLaunchHandsItsLinksToTheRunningOne)
{
    const auto name = uniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.claim({}));
    QStringList received;
    QObject::connect(&first, &SingleInstance::linkReceived, [&](const QString& link) { received << link; });

    SingleInstance second(name);
    EXPECT_FALSE(second.claim({QStringLiteral("kestrove://task/42"), QStringLiteral("kestrove://open/7")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
    EXPECT_EQ(received, (QStringList{QStringLiteral("kestrove://task/42"), QStringLiteral("kestrove://open/7")}));

    SingleInstance third(name);
    EXPECT_FALSE(third.claim({}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received.last(), QString()) << "a launch without a link only brings the app forward";
}

TEST(SingleInstance, FirstLaunchClaimsAndAnotherNameIsIndependent)
{
    SingleInstance one(uniqueName());
    SingleInstance other(uniqueName());
    EXPECT_TRUE(one.claim({}));
    EXPECT_TRUE(other.claim({}));
}

// Sets an environment variable for a test's length, then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : name_(name), old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedVariable() { set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }
    const char* name_;
    std::optional<QByteArray> old_;
};

QByteArray made(const QString& path, mode_t mode)
{
    const QByteArray encoded = QFile::encodeName(path);
    EXPECT_EQ(::mkdir(encoded.constData(), 0700), 0);
    EXPECT_EQ(::chmod(encoded.constData(), mode), 0);
    return encoded;
}

// The socket lives where no other user can make or replace it: the user's runtime folder when it
// is theirs alone, else a folder of the app's own in the temporary folder, refused when anyone
// else could have made it or may enter it.
TEST(SingleInstance, TheSocketLivesInAFolderOnlyTheUserCanEnter)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString root = scratch.path();
    const QString temporary = root + QStringLiteral("/tmp");
    made(temporary, 01777);
    const QString fallback = temporary + QStringLiteral("/kestrove-%1").arg(::getuid());
    const ScopedVariable tmpdir("TMPDIR", QFile::encodeName(temporary));

    struct Case {
        const char* name;
        // Makes the runtime folder (or not) and whatever stands at the fallback folder's place;
        // the runtime folder to name.
        std::function<std::optional<QByteArray>()> arrange;
        // Where the socket should be; empty when there is no private place for it.
        QString expectedFolder;
    };
    const std::vector<Case> cases{
        {"a private runtime folder", [&] { return std::optional(made(root + "/run-private", 0700)); },
         root + "/run-private"},
        {"no runtime folder", [] { return std::optional<QByteArray>(); }, fallback},
        {"a runtime folder others may enter", [&] { return std::optional(made(root + "/run-open", 0755)); }, fallback},
        {"a runtime folder that is a link to a private one",
         [&] {
             made(root + "/run-target", 0700);
             const QByteArray link = QFile::encodeName(root + "/run-link");
             EXPECT_EQ(::symlink(QFile::encodeName(root + "/run-target").constData(), link.constData()), 0);
             return std::optional(link);
         },
         fallback},
        {"a relative runtime folder", [] { return std::optional(QByteArray("run")); }, fallback},
        {"a fallback folder others may enter",
         [&] {
             made(fallback, 0750);
             return std::optional<QByteArray>();
         },
         QString()},
        {"a fallback folder that is a link",
         [&] {
             made(root + "/elsewhere", 0700);
             EXPECT_EQ(::symlink(QFile::encodeName(root + "/elsewhere").constData(), QFile::encodeName(fallback).constData()), 0);
             return std::optional<QByteArray>();
         },
         QString()},
        {"a fallback file",
         [&] {
             QFile file(fallback);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             return std::optional<QByteArray>();
         },
         QString()},
    };
    const auto clearFallback = [&] {
        QFile::remove(fallback);
        QDir(fallback).removeRecursively();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearFallback();
        const ScopedVariable runtime("XDG_RUNTIME_DIR", c.arrange());
        const QString name = SingleInstance::standardName();
        if (c.expectedFolder.isEmpty()) {
            EXPECT_EQ(name, QString());
            // The launch runs on its own, handing its links to nobody.
            EXPECT_TRUE(SingleInstance(name).claim({QStringLiteral("kestrove://task/42")}));
            continue;
        }
        EXPECT_EQ(QFileInfo(name).absolutePath(), c.expectedFolder);
        struct stat folder {};
        ASSERT_EQ(::lstat(QFile::encodeName(c.expectedFolder).constData(), &folder), 0);
        EXPECT_TRUE(S_ISDIR(folder.st_mode));
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        SingleInstance instance(name);
        EXPECT_TRUE(instance.claim({}));
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
    }
    // Root may hand the fallback folder to another user; nobody else can, so the case needs root.
    if (::geteuid() == 0) {
        clearFallback();
        const QByteArray folder = made(fallback, 0700);
        ASSERT_EQ(::chown(folder.constData(), 4242, 4242), 0);
        const ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(SingleInstance::standardName(), QString()) << "a folder another user made";
    }
}

} // namespace
} // namespace kestrove::app
