// The suite on the desktop as a whole program, on the offscreen platform:
// asked for its first tree frame, it opens a tree at start, reports the frame
// once painted, and then ends although the tree window is still open when its
// frame closes.

#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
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

// Whether the process takes `number` itself: blocked in its main thread, as
// the suite blocks the ending signals for the thread that waits for them
// (its status's SigBlk mask).
bool Takes(qint64 pid, int number) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigBlk:")) continue;
    bool read = false;
    const qulonglong mask = line.mid(7).trimmed().toULongLong(&read, 16);
    return read && (mask & (1ULL << (number - 1))) != 0;
  }
  return false;
}

TEST(SuiteDesktopTest, AnEndingSignalClosesTheFrameAndEndsTheSuiteAsItsCloseDoes) {
  QProcess suite;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.remove(QStringLiteral("TAVRIX_REPORT_FIRST_FRAME"));
  suite.setProcessEnvironment(environment);
  suite.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tavrix-suite"), {QStringLiteral("--gui")});
  ASSERT_TRUE(suite.waitForStarted(kDeadlineMilliseconds));
  // Until the suite takes the signal itself, it would end it as it ends any
  // program; each wait for its end in between is a short one.
  QElapsedTimer waited;
  waited.start();
  while (!Takes(suite.processId(), SIGTERM) && waited.elapsed() < kDeadlineMilliseconds) {
    ASSERT_FALSE(suite.waitForFinished(10)) << "the suite ended by itself";
  }
  ASSERT_TRUE(Takes(suite.processId(), SIGTERM));
  kill(static_cast<pid_t>(suite.processId()), SIGTERM);
  const bool ended = suite.waitForFinished(kDeadlineMilliseconds);
  if (!ended) suite.kill();
  ASSERT_TRUE(ended) << "the suite went on after SIGTERM";
  EXPECT_EQ(suite.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
  EXPECT_EQ(suite.exitCode(), 128 + SIGTERM) << suite.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace qttest
