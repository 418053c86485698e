// Some window faults show only where a window manager frames and stacks the
// windows: the offscreen platform frames a window at once and stacks
// nothing. These tests run again, as a child of the offscreen run, on a
// display of their own (Xvfb) with openbox on it, where both are installed.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <string>

// Whether this run is the one on the display with the window manager.
inline bool UnderAWindowManager() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Runs this executable's tests matching the filter on a 1600 x 1000 display
// with a window manager, and expects them to pass. Skips offscreen without
// Xvfb or openbox, and anywhere but offscreen (that run is the child's).
inline void RunUnderAWindowManager(const QString& filter) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    GTEST_SKIP() << "these tests ran on this window system already";
  }
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
  if (xvfb.isEmpty() || wm.isEmpty()) {
    GTEST_SKIP() << "no Xvfb and openbox here";
  }

  QProcess server;
  server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted(10000));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return server.canReadLine() || server.state() != QProcess::Running; }, 20000));
  const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();
  ASSERT_GT(display.size(), 1) << server.readAllStandardError().toStdString();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // Not named after the application: its name may hold a space, which the
  // window manager's start-up command would split the path at.
  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tarm-wm-XXXXXX"));
  ASSERT_TRUE(dir.isValid());
  const QString ready = dir.filePath(QStringLiteral("ready"));
  QProcess manager;
  manager.setProcessEnvironment(env);
  manager.setProcessChannelMode(QProcess::MergedChannels);
  manager.start(wm, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                     QStringLiteral("touch '") + ready + QLatin1Char('\'')});
  ASSERT_TRUE(manager.waitForStarted(10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ready); }, 20000))
      << "the window manager did not start: " << manager.readAll().toStdString();

  QProcess tests;
  tests.setProcessEnvironment(env);
  tests.setProcessChannelMode(QProcess::MergedChannels);
  tests.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  ASSERT_TRUE(tests.waitForStarted(10000));
  const bool finished = tests.waitForFinished(240000);
  const std::string output = tests.readAll().toStdString();
  EXPECT_TRUE(finished) << output;
  EXPECT_EQ(tests.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(tests.exitCode(), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
  // A filter that matched nothing passes too; every test of it was run.
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  EXPECT_EQ(output.find("Running 0 tests"), std::string::npos) << output;

  manager.terminate();
  server.terminate();
  manager.waitForFinished(10000);
  server.waitForFinished(10000);
}
