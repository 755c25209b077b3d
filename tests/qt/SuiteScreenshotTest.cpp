// The suite's screenshot mode as a whole program: the console's commands from
// standard input run off screen, and the tree window is saved as a picture;
// a picture that cannot be written is an error with its own exit code.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace qttest {
namespace {

constexpr int kDeadlineMilliseconds = 60000;

struct Ended {
  int code = -1;
  QString err;
};

Ended Screenshot(const QString& path, const QByteArray& commands) {
  QProcess suite;
  suite.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tavrix-suite"),
              {QStringLiteral("--screenshot"), path});
  if (!suite.waitForStarted(kDeadlineMilliseconds)) return {};
  suite.write(commands);
  suite.closeWriteChannel();
  if (!suite.waitForFinished(kDeadlineMilliseconds)) {
    suite.kill();
    return {};
  }
  return {suite.exitStatus() == QProcess::NormalExit ? suite.exitCode() : -1,
          QString::fromUtf8(suite.readAllStandardError())};
}

TEST(SuiteScreenshotTest, SavesTheTreeWindowAfterTheCommands) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("tree.png"));
  const Ended run = Screenshot(path, "press ?Button7\nhighlight 3\n");
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const QImage picture(path);
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(picture.width(), 100);
  EXPECT_GT(picture.height(), 100);
}

TEST(SuiteScreenshotTest, APictureThatCannotBeWrittenIsAnError) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A file that cannot be made, a folder, and a device that takes no bytes
  // (the file opens, its writes fail).
  for (const QString& path :
       {folder.filePath(QStringLiteral("no such folder/tree.png")), folder.path(), QStringLiteral("/dev/full")}) {
    SCOPED_TRACE(path.toStdString());
    const Ended run = Screenshot(path, "quit\n");
    EXPECT_EQ(run.code, 4);
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot write the picture to ") + path)) << run.err.toStdString();
  }
}

}  // namespace
}  // namespace qttest
