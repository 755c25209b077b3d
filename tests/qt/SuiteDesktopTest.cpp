// The suite on the desktop as a whole program, on the offscreen platform:
// asked for its first tree frame, it opens a tree at start, reports the frame
// once painted, and then ends although the tree window is still open when its
// frame closes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace qttest {
namespace {

constexpr int kDeadlineMilliseconds = 60000;

TEST(SuiteDesktopTest, ReportsTheFirstTreeFrameAndEndsWithTheTreeStillOpen) {
  QProcess suite;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("TAVRIX_REPORT_FIRST_FRAME"), QStringLiteral("1"));
  suite.setProcessEnvironment(environment);
  suite.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tavrix-suite"), {QStringLiteral("--gui")});
  ASSERT_TRUE(suite.waitForStarted(kDeadlineMilliseconds));
  const bool ended = suite.waitForFinished(kDeadlineMilliseconds);
  if (!ended) suite.kill();
  ASSERT_TRUE(ended) << "the suite did not end once its frame closed";
  EXPECT_EQ(suite.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(suite.exitCode(), 0) << suite.readAllStandardError().toStdString();
  const QString out = QString::fromUtf8(suite.readAllStandardOutput());
  const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << out.toStdString();
  ASSERT_TRUE(lines.front().startsWith(QStringLiteral("first_frame_ns="))) << out.toStdString();
  bool number = false;
  EXPECT_GT(lines.front().mid(15).toLongLong(&number), 0);
  EXPECT_TRUE(number);
}

}  // namespace
}  // namespace qttest
