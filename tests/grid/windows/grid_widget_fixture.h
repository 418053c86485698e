// A shown grid in a window of its own, with the geometry the tests count on:
// header column 50 wide, data columns 100, header row and data rows 14
// high, one grid line after each.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

#include "grid/windows/celledi.h"
#include "platform/modal.h"

class GridWidgetTest : public ::testing::Test {
 protected:
  std::unique_ptr<QWidget> window;
  TCellEdi* grid = nullptr;  // owned by the window

  void SetUp() override {
    modal::Reset();
    window = std::make_unique<QWidget>();
    window->resize(640, 320);
    grid = new TCellEdi(window.get());
    grid->setGeometry(0, 0, 640, 320);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    modal::SetRequireAnswers(false);
    modal::Reset();
  }
  // Viewport pixel inside data cell (x, y), scrolled to the start.
  static QPoint Inside(int x, int y) { return {51 + 101 * x + 10, 15 + 15 * y + 5}; }
  static QRect CellRect(int gridCol, int gridRow) {
    int x = gridCol == 0 ? 0 : 51 + 101 * (gridCol - 1);
    int y = gridRow == 0 ? 0 : 15 + 15 * (gridRow - 1);
    return QRect(x, y, gridCol == 0 ? 50 : 100, 14);
  }
};
