// Which window each window stays above: the plan's auxiliary windows above
// the plan, a modal window above the window that opened it and, while a
// window of the program stays on top, on top too; and every window's border
// as it was designed. Whether the window manager stacks them so is seen
// under a real one (Xvfb and openbox), where the plan opens again.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/dialogs/fdodaj.h"
#include "app/windows/fnaucz.h"
#include "app/windows/fprzedm.h"
#include "app_fixture.h"
#include "data/school.h"
#include "engine/windows/fautomat.h"
#include "engine/windows/flistab.h"
#include "engine/windows/flistac.h"
#include "engine/windows/fwsad.h"
#include "grid/keys.h"
#include "grid/windows/celledi.h"
#include "plan/fdysp.h"
#include "plan/fkonc.h"
#include "plan/flupa.h"
#include "plan/fmprzyd.h"
#include "plan/fplan.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/fwolsale.h"
#include "platform/ownerwindow.h"
#include "support/school_builder.h"
#include "support/window_manager.h"

namespace {

class OwnersTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // One lesson placed, one still missing, so that every auxiliary window
    // has something to show for the cell.
    SchoolBuilder()
        .Period(2, 3)
        .Teacher("Kowalski")
        .Class("1a")
        .Room("101")
        .Subject("Matematyka")
        .Cell(0, 0, 3, 0, 0)
        .Placed(0, 0, 0);
  }
  void OpenPlan() {
    ASSERT_TRUE(ffmenu->MenuPlanClick());
    ffplan->CellEdi1->SetSelection({1, 1, 1, 1});
    ffplan->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ffplan));
  }
  static void Activate(QWidget& w) {
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << w.objectName().toStdString();
  }
  // Also for a window that shows only once its owner is on screen.
  static bool WaitExposed(const QWidget& w) {
    return QTest::qWaitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 5000);
  }
  static QWindow* TransientParentOf(const QWidget& w) {
    return w.windowHandle() ? w.windowHandle()->transientParent() : nullptr;
  }
};

TEST_F(OwnersTest, ThePlansAuxiliaryWindowsStayAboveItAndThePlanKeepsTheFocus) {
  OpenPlan();
  for (QToolButton* toggle : ffplan->SmallButtons) toggle->click();
  // And the two its windows open: the summary (a right press in a timetable)
  // and the program's own availability window (the one-cell editor's press).
  ffmprzydz->ShowForResource(IndexKind::Teacher, 0, kNone, kNone);
  ASSERT_TRUE(fflupa->onShowAvailability);
  fflupa->onShowAvailability(IndexKind::Teacher, 0, 0);
  ffplan->SyncAuxiliaryWindows();
  QApplication::processEvents();

  const struct {
    const char* name;
    QWidget* window;
    bool onTop;
  } cases[] = {
      {"free rooms", ffwolnesale, true},
      {"class availability", ffdyspOddz, false},
      {"teacher availability", ffdyspNaucz, false},
      {"one-cell editor", fflupa, false},
      {"missing lessons", ffkonc, true},
      {"where to enter", ffdyspGdzie, false},
      {"teachers' timetable", ffplannaucz, false},
      {"rooms' timetable", ffplansal, false},
      {"summary", ffmprzydz, false},
      {"availability", ffdysp, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.window->isVisible());
    EXPECT_EQ(OwnerWindow(*c.window), ffplan.get());
    EXPECT_EQ(TransientParentOf(*c.window), ffplan->windowHandle());
    // The window system keeps only a dialog above the window it belongs to.
    EXPECT_EQ(c.window->windowType(), Qt::Dialog);
    EXPECT_EQ(bool(c.window->windowFlags() & Qt::WindowStaysOnTopHint), c.onTop);
  }
  EXPECT_TRUE(QTest::qWaitForWindowActive(ffplan));
  EXPECT_EQ(QApplication::activeWindow(), ffplan.get());
}

// A modal window is owned by the window that opened it while it is shown,
// and is on top exactly while a window of the program is; afterwards it is
// as it was. "Dodaj" comes up over the window that asked for it.
TEST_F(OwnersTest, AModalWindowOpensAboveItsOpenerStayOnTopOrNot) {
  Automat->items.resize(1);
  OpenPlan();
  struct Seen {
    QWidget* owner = nullptr;
    QWindow* transient = nullptr;
    bool onTop = false;
    QPoint centre, openerCentre;
  };
  const auto look = [](QDialog& d, QWidget& opener, Seen& seen) {
    QApplication::processEvents();
    seen.owner = OwnerWindow(d);
    seen.transient = TransientParentOf(d);
    seen.onTop = bool(d.windowFlags() & Qt::WindowStaysOnTopHint);
    seen.centre = d.frameGeometry().center();
    seen.openerCentre = opener.frameGeometry().center();
  };
  const struct {
    const char* name;
    QWidget* opener;  // the modal one is opened first, through the seam
    std::function<void()> open;
    QDialog* expected;
    bool onTop, centred;
  } cases[] = {
      {"scope from the automaton", ffautomat,
       [] {
         char key = 0;
         ffautomat->CellEdi1AkcjaEdit(1, 0, key, kButtonLeft);
       },
       ffwsad, true, false},
      {"how many from the automaton", ffautomat, [] { ffautomat->SpeedButton1->click(); }, ffdodaj, true,
       true},
      {"scope from the plan", ffplan, [] { ffplan->SpeedButton1->click(); }, ffwsad, false, false},
      {"how many from the teachers", ffnaucz, [] { ffnaucz->SpeedButton1->click(); }, ffdodaj, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen;
    const Qt::WindowFlags before = c.expected->windowFlags();
    const auto inner = [&](QDialog& d) {
      EXPECT_EQ(&d, c.expected);
      look(d, *c.opener, seen);
      return int(QDialog::Rejected);
    };
    if (c.opener == ffautomat.get()) {
      modal::Arm([&](QDialog& d) {
        Activate(d);
        modal::Arm(inner);
        c.open();
        return int(QDialog::Rejected);
      });
      ffplan->SpeedButton11->click();
    } else {
      c.opener->show();
      c.opener->move(300, 240);
      Activate(*c.opener);
      modal::Arm(inner);
      c.open();
    }
    EXPECT_EQ(modal::Pending(), 0);
    EXPECT_EQ(seen.owner, c.opener) << (seen.owner ? seen.owner->objectName().toStdString() : "none");
    ASSERT_NE(seen.transient, nullptr);
    EXPECT_EQ(seen.transient, c.opener->windowHandle());
    EXPECT_EQ(seen.onTop, c.onTop);
    if (c.centred) {
      // Before it was first shown its frame is an estimate: within a title bar.
      const int titleBar = c.expected->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, c.expected);
      EXPECT_LE((seen.centre - seen.openerCentre).manhattanLength(), titleBar)
          << seen.centre.x() << "," << seen.centre.y() << " over " << seen.openerCentre.x() << ","
          << seen.openerCentre.y();
    }
    // Given back as it was designed.
    EXPECT_EQ(c.expected->windowFlags(), before);
    EXPECT_EQ(OwnerWindow(*c.expected), nullptr);
    if (c.opener != ffautomat.get() && c.opener != ffplan.get()) c.opener->close();
  }
}

// With a stay-on-top window of the program shown, a modal window opened from
// a plain one goes on top too: nothing of the program can cover it.
TEST_F(OwnersTest, AModalWindowGoesOnTopWhileAStayOnTopWindowIsShown) {
  OpenPlan();
  ffplan->SmallButtons[0]->click();  // "Wolne sale"
  ASSERT_TRUE(ffwolnesale->isVisible());
  Activate(*ffplan);
  bool onTop = false;
  QWidget* owner = nullptr;
  modal::Arm([&](QDialog& d) {
    onTop = bool(d.windowFlags() & Qt::WindowStaysOnTopHint);
    owner = OwnerWindow(d);
    return int(QDialog::Rejected);
  });
  ffplan->SpeedButton1->click();
  EXPECT_TRUE(onTop);
  EXPECT_EQ(owner, ffplan.get());
  EXPECT_FALSE(ffwsad->windowFlags() & Qt::WindowStaysOnTopHint);
}

// What the window manager was told and did, read from the X server on a
// connection of the test's own.
class XView {
 public:
  XView() : c_(xcb_connect(nullptr, nullptr), xcb_disconnect) {}
  bool Connected() const { return !xcb_connection_has_error(c_.get()); }

  // WM_TRANSIENT_FOR, or 0.
  uint32_t TransientFor(uint32_t window) const { return Property(window, XCB_ATOM_WM_TRANSIENT_FOR, 1)[0]; }
  // The managed windows, bottom first.
  std::vector<uint32_t> Stacking() const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data;
    std::vector<uint32_t> list = Property(screen->root, Atom("_NET_CLIENT_LIST_STACKING"), 1024);
    list.erase(std::remove(list.begin(), list.end(), 0u), list.end());
    return list;
  }

  // A window of another program (this connection's), placed where asked.
  uint32_t OpenWindow(const QRect& r) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data;
    const xcb_window_t w = xcb_generate_id(c_.get());
    const uint32_t white = screen->white_pixel;
    xcb_create_window(c_.get(), XCB_COPY_FROM_PARENT, w, screen->root, int16_t(r.x()), int16_t(r.y()),
                      uint16_t(r.width()), uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, &white);
    // Placed and sized by the user, so the window manager keeps it there.
    uint32_t hints[18] = {1 | 2, uint32_t(r.x()), uint32_t(r.y()), uint32_t(r.width()), uint32_t(r.height())};
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, hints);
    const char name[] = "another program";
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(strlen(name)), name);
    xcb_map_window(c_.get(), w);
    xcb_flush(c_.get());
    return w;
  }
  void MoveWindow(uint32_t w, const QPoint& to) {
    const uint32_t at[] = {uint32_t(to.x()), uint32_t(to.y())};
    xcb_configure_window(c_.get(), w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    xcb_flush(c_.get());
  }
  void CloseWindow(uint32_t w) {
    xcb_destroy_window(c_.get(), w);
    xcb_flush(c_.get());
  }

  // The window the X server sends key presses to.
  uint32_t InputFocus() const {
    const std::unique_ptr<xcb_get_input_focus_reply_t, void (*)(void*)> r(
        xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr), free);
    return r ? r->focus : 0;
  }
  // Input as a user gives it, through the X server (its XTest extension).
  bool CanFakeInput() const {
    const xcb_query_extension_reply_t* e = xcb_get_extension_data(c_.get(), &xcb_test_id);
    return e && e->present;
  }
  // A press and release of the key that types the character.
  bool TypeKey(char typed) {
    const xcb_keycode_t key = KeyCode(uint32_t(uint8_t(typed)));
    if (!key) return false;
    FakeInput(XCB_KEY_PRESS, key, QPoint());
    FakeInput(XCB_KEY_RELEASE, key, QPoint());
    return true;
  }
  // A press and release of the left button at a point of the screen.
  void Click(const QPoint& at) {
    FakeInput(XCB_MOTION_NOTIFY, 0, at);
    FakeInput(XCB_BUTTON_PRESS, 1, at);
    FakeInput(XCB_BUTTON_RELEASE, 1, at);
  }

  // What an application sends to have its window activated (source 1), as
  // Qt does at a showing and when a window blocked by a modal one is given
  // the focus.
  void RequestActivation(uint32_t window, uint32_t active) {
    const uint32_t data[] = {1, ServerTime(), active, 0, 0};
    SendToRoot(window, Atom("_NET_ACTIVE_WINDOW"), data);
  }
  // Returns once the window manager has handled every request this
  // connection sent before: it answers a request for a window's frame
  // extents, on a window of this connection's, in turn.
  bool SyncWithWindowManager() {
    const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
    const uint32_t data[5] = {};
    SendToRoot(Helper(), Atom("_NET_REQUEST_FRAME_EXTENTS"), data);
    return QTest::qWaitFor([&] { return NextPropertyChange(extents); }, 5000);
  }

 private:
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c_;
  xcb_window_t helper_ = 0;

  xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data->root; }
  // An unmapped window of this connection's, told of its property changes.
  xcb_window_t Helper() {
    if (helper_) return helper_;
    helper_ = xcb_generate_id(c_.get());
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_.get(), XCB_COPY_FROM_PARENT, helper_, Root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_.get());
    return helper_;
  }
  // Whether a change of the helper's property came; the events before it go.
  bool NextPropertyChange(xcb_atom_t property) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_.get())) {
      const bool seen = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                        reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == property;
      free(e);
      if (seen) return true;
    }
    return false;
  }
  // The server's time now, from a change of the helper's property.
  uint32_t ServerTime() {
    const xcb_atom_t stamp = Atom("TARM_TEST_TIME", true);
    xcb_change_property(c_.get(), XCB_PROP_MODE_APPEND, Helper(), stamp, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c_.get());
    while (xcb_generic_event_t* e = xcb_wait_for_event(c_.get())) {
      const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
      const bool error = e->response_type == 0;
      const bool seen = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->atom == stamp;
      const uint32_t time = p->time;
      free(e);
      if (seen) return time;
      if (error) break;
    }
    return XCB_CURRENT_TIME;
  }
  void SendToRoot(uint32_t window, xcb_atom_t type, const uint32_t (&data)[5]) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = type;
    std::copy(std::begin(data), std::end(data), m.data.data32);
    xcb_send_event(c_.get(), 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c_.get());
  }
  void FakeInput(uint8_t type, uint8_t detail, const QPoint& at) {
    xcb_test_fake_input(c_.get(), type, detail, XCB_CURRENT_TIME, Root(), int16_t(at.x()), int16_t(at.y()),
                        0);
    xcb_flush(c_.get());
  }
  // The key whose first symbol is the keysym (a Latin-1 character's own).
  xcb_keycode_t KeyCode(uint32_t keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(c_.get());
    const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, void (*)(void*)> r(
        xcb_get_keyboard_mapping_reply(
            c_.get(), xcb_get_keyboard_mapping(c_.get(), setup->min_keycode, count), nullptr),
        free);
    if (!r || !r->keysyms_per_keycode) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
    for (int k = 0; k < count; ++k)
      if (syms[k * r->keysyms_per_keycode] == keysym) return xcb_keycode_t(setup->min_keycode + k);
    return 0;
  }

  xcb_atom_t Atom(const char* name, bool make = false) const {
    const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> r(
        xcb_intern_atom_reply(c_.get(), xcb_intern_atom(c_.get(), !make, uint16_t(strlen(name)), name),
                              nullptr),
        free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  }
  // A property of 32-bit items, at least one (0 when it is missing).
  std::vector<uint32_t> Property(uint32_t window, xcb_atom_t property, uint32_t items) const {
    const std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> r(
        xcb_get_property_reply(
            c_.get(), xcb_get_property(c_.get(), 0, window, property, XCB_ATOM_ANY, 0, items), nullptr),
        free);
    std::vector<uint32_t> values;
    if (r && r->format == 32) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
      values.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
    }
    if (values.empty()) values.push_back(0);
    return values;
  }
};

// Every window the plan owns, as its toggles show them, stands above it:
// the window system knows the plan as its owner (a transient parent) and,
// under a window manager, the X server does too and stacks it above the
// plan. So it stays after the plan closes and opens again, by its menu
// command or by a data window's closing, with the toggles still down; and
// for the variant list a placement opens from it, with its rooms list.
class OwnersAfterReopeningTest : public OwnersTest {
 protected:
  XView x;

  struct Owned {
    const char* name;
    QWidget* window;
    QWidget* owner;
  };
  static std::vector<Owned> PlansWindows() {
    return {{"free rooms", ffwolnesale, ffplan},           {"class availability", ffdyspOddz, ffplan},
            {"teacher availability", ffdyspNaucz, ffplan}, {"one-cell editor", fflupa, ffplan},
            {"missing lessons", ffkonc, ffplan},           {"where to enter", ffdyspGdzie, ffplan},
            {"teachers' timetable", ffplannaucz, ffplan},  {"rooms' timetable", ffplansal, ffplan}};
  }
  static int Position(const std::vector<uint32_t>& stacking, const QWidget& w) {
    const auto at = std::find(stacking.begin(), stacking.end(), uint32_t(w.winId()));
    return at == stacking.end() ? -1 : int(at - stacking.begin());
  }
  // Each shown window's owner is the window system's, and the X server's;
  // the window manager stacks it above its owner.
  void ExpectAbove(const std::vector<Owned>& windows) {
    QApplication::processEvents();
    for (const Owned& o : windows) {
      SCOPED_TRACE(o.name);
      ASSERT_TRUE(o.window->isVisible());
      EXPECT_EQ(TransientParentOf(*o.window), o.owner->windowHandle());
      if (!UnderAWindowManager()) continue;
      const auto above = [&] {
        const std::vector<uint32_t> stacking = x.Stacking();
        return x.TransientFor(uint32_t(o.window->winId())) == uint32_t(o.owner->winId()) &&
               Position(stacking, *o.owner) >= 0 &&
               Position(stacking, *o.window) > Position(stacking, *o.owner);
      };
      (void)QTest::qWaitFor(above, 10000);
      EXPECT_EQ(x.TransientFor(uint32_t(o.window->winId())), uint32_t(o.owner->winId()))
          << "the X server has another owner for it";
      const std::vector<uint32_t> stacking = x.Stacking();
      EXPECT_GE(Position(stacking, *o.owner), 0) << "the owner is not stacked";
      EXPECT_GT(Position(stacking, *o.window), Position(stacking, *o.owner)) << "it stands under its owner";
    }
  }
};

TEST_F(OwnersAfterReopeningTest, ThePlansWindowsStandAboveItHoweverOftenItOpens) {
  if (UnderAWindowManager()) {
    ASSERT_TRUE(x.Connected());
  }
  OpenPlan();
  for (QToolButton* toggle : ffplan->SmallButtons) toggle->click();
  {
    SCOPED_TRACE("toggles pressed");
    ExpectAbove(PlansWindows());
  }
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ffplan->close();
    ASSERT_FALSE(ffplannaucz->isVisible());
    ffmenu->MenuPlan->trigger();
    ASSERT_TRUE(ffplan->isVisible());
    {
      SCOPED_TRACE("opened again by its command");
      ExpectAbove(PlansWindows());
    }
    ffmenu->MenuPrzedmioty->trigger();
    ASSERT_TRUE(ffprzedm->isVisible());
    Activate(*ffprzedm);
    ffprzedm->close();
    ASSERT_TRUE(ffplan->isVisible());
    {
      SCOPED_TRACE("opened again by a data window's closing");
      ExpectAbove(PlansWindows());
    }
  }
  // A placement's choice, with its rooms beside it.
  Activate(*ffplan);
  ffplan->CheckBox1->setChecked(false);
  ffplan->CellEdi1->SetSelection({1, 2, 1, 2});
  bool asked = false;
  modal::Arm([&](QDialog& d) {
    asked = true;
    EXPECT_EQ(&d, fflistab.get());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(WaitExposed(*fflistac));
    SCOPED_TRACE("the variant list");
    // Its opener, whichever window the window manager had active, is the
    // modal seam's to choose; here it must stand above it.
    QWidget* opener = OwnerWindow(d);
    EXPECT_NE(opener, nullptr);
    if (opener) ExpectAbove({{"variant list", fflistab, opener}, {"its rooms", fflistac, fflistab}});
    return int(QDialog::Rejected);
  });
  QTest::keyClick(ffplan->CellEdi1, Qt::Key_P);
  EXPECT_TRUE(asked);
}

// The variant list, opened again and again in one run, has its rooms list
// above it at every opening, whether or not a window of the program stays on
// top ("Wolne sale", which puts the list on top too); and the window manager
// knows the rooms as the list's own, so that they stay above it when the
// list is brought forward (a press on it, or its activation coming late).
TEST_F(OwnersAfterReopeningTest, TheRoomsListStandsAboveTheVariantListAtEveryOpening) {
  if (UnderAWindowManager()) {
    ASSERT_TRUE(x.Connected());
  }
  OpenPlan();
  ffplan->CheckBox1->setChecked(false);
  QToolButton* freeRooms = ffplan->SmallButtons[0];
  const struct {
    const char* name;
    bool onTop;
  } cases[] = {{"nothing on top", false}, {"free rooms on top", true}, {"nothing on top again", false}};
  const std::vector<Owned> rooms = {{"its rooms", fflistac, fflistab}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (freeRooms->isChecked() != c.onTop) freeRooms->click();
    ASSERT_EQ(ffwolnesale->isVisible(), c.onTop);
    for (int opening = 0; opening < 3; ++opening) {
      SCOPED_TRACE(opening);
      Activate(*ffplan);
      ffplan->CellEdi1->SetSelection({1, 2, 1, 2});
      bool asked = false;
      modal::Arm([&](QDialog& d) {
        asked = true;
        EXPECT_EQ(&d, fflistab.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_TRUE(WaitExposed(*fflistac));
        EXPECT_EQ(bool(d.windowFlags() & Qt::WindowStaysOnTopHint), c.onTop);
        if (UnderAWindowManager()) {
          // Above from the moment both are on screen, not raised there later.
          const std::vector<uint32_t> stacking = x.Stacking();
          EXPECT_GT(Position(stacking, *fflistac), Position(stacking, d)) << "the rooms came under the list";
        }
        ExpectAbove(rooms);
        SCOPED_TRACE("the list brought forward");
        d.raise();
        d.activateWindow();
        if (UnderAWindowManager()) {
          // Given the time to take the list over its rooms, if it would.
          (void)QTest::qWaitFor([&] { return Position(x.Stacking(), *fflistac) < Position(x.Stacking(), d); },
                                500);
        }
        ExpectAbove(rooms);
        // Cancelled, so that the lesson is still there to be placed.
        fflistab->Button2->click();
        return int(QDialog::Rejected);
      });
      QTest::keyClick(ffplan->CellEdi1, Qt::Key_P);
      EXPECT_TRUE(asked);
      EXPECT_FALSE(fflistac->isVisible());
    }
  }
}

// As a planner opens the list: P typed on the plan and presses into the list
// reach the program through the X server, and the list is modal, as exec()
// shows it outside tests. A window manager raising a modal window can put it
// over its rooms: as it activates the list once more (what the program asks
// for again when the plan, blocked by the list, loses the focus), already
// active, so that no activation follows, or as a press brings the list
// forward. Every time the rooms end above the list.
TEST_F(OwnersAfterReopeningTest, TheRoomsListEndsAboveTheListAfterEveryRestackOfIt) {
  if (!UnderAWindowManager()) {
    GTEST_SKIP() << "only a window manager restacks the windows";
  }
  ASSERT_TRUE(x.Connected());
  ASSERT_TRUE(x.CanFakeInput()) << "the X server takes no input from clients";
  OpenPlan();
  ffplan->CheckBox1->setChecked(false);
  fflistab->setWindowModality(Qt::ApplicationModal);  // the window is made anew for the next test
  int presses = 0;
  struct TPresses : QObject {
    int& n;
    explicit TPresses(int& count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonPress) ++n;
      return false;
    }
  } pressCounter(presses);
  for (int opening = 0; opening < 10; ++opening) {
    SCOPED_TRACE(opening);
    Activate(*ffplan);
    ffplan->CellEdi1->SetSelection({1, 2, 1, 2});
    ffplan->CellEdi1->setFocus();
    bool asked = false;
    modal::Arm([&](QDialog& d) {
      asked = true;
      EXPECT_TRUE(d.isModal());
      EXPECT_TRUE(WaitExposed(d));
      EXPECT_TRUE(WaitExposed(*fflistac));
      const auto roomsAbove = [&] {
        const std::vector<uint32_t> stacking = x.Stacking();
        return Position(stacking, d) >= 0 && Position(stacking, *fflistac) > Position(stacking, d);
      };
      EXPECT_TRUE(QTest::qWaitFor(roomsAbove, 5000)) << "the rooms came under the list";
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      {
        SCOPED_TRACE("its activation asked for again");
        x.RequestActivation(uint32_t(d.winId()), uint32_t(d.winId()));
        EXPECT_TRUE(x.SyncWithWindowManager());
        EXPECT_TRUE(QTest::qWaitFor(roomsAbove, 3000)) << "the rooms stay under the list";
      }
      {
        SCOPED_TRACE("a press into the list");
        // On the list's panel, off its buttons, legend and the rooms list.
        const QPoint at = d.mapToGlobal(QPoint(d.width() - 8, d.height() - 8));
        EXPECT_EQ(d.childAt(d.mapFromGlobal(at)), fflistab->Panel1);
        EXPECT_FALSE(fflistac->frameGeometry().contains(at));
        const int before = presses;
        d.windowHandle()->installEventFilter(&pressCounter);
        x.Click(at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return presses > before; }, 3000)) << "the press did not come";
        d.windowHandle()->removeEventFilter(&pressCounter);
        EXPECT_TRUE(x.SyncWithWindowManager());
        EXPECT_TRUE(QTest::qWaitFor(roomsAbove, 3000)) << "the rooms stay under the list";
      }
      ExpectAbove({{"its rooms", fflistac, fflistab}});
      // Cancelled, so that the lesson is still there to be placed.
      fflistab->Button2->click();
      return int(QDialog::Rejected);
    });
    // Qt may call the plan active before the window manager has handed it
    // the keyboard; until then a key goes to the manager's own window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.InputFocus() == uint32_t(ffplan->winId()); }, 5000))
        << "the plan did not get the keyboard";
    ASSERT_TRUE(x.TypeKey('p'));
    const bool opened = QTest::qWaitFor([&] { return asked; }, 10000);
    EXPECT_TRUE(opened) << "P did not open the list";
    if (!opened) {
      modal::Reset();  // its answer holds this opening's locals
      break;
    }
    EXPECT_FALSE(fflistac->isVisible());
  }
}

// The rooms list closed alone (as a window manager closes a window) while
// the list stays comes back as the list's cursor goes to another variant:
// its owner is on screen already, so no exposure of it is waited for.
TEST_F(OwnersAfterReopeningTest, TheRoomsListShowsAgainForAnotherVariantAfterItWasClosed) {
  if (UnderAWindowManager()) {
    ASSERT_TRUE(x.Connected());
  }
  // A second subject still to place: two variants for the cell.
  SchoolBuilder().Subject("Fizyka").Cell(0, 1, 2, 0, 0);
  OpenPlan();
  ffplan->CheckBox1->setChecked(false);
  ffplan->CellEdi1->SetSelection({1, 2, 1, 2});
  bool asked = false;
  modal::Arm([&](QDialog& d) {
    asked = true;
    EXPECT_TRUE(WaitExposed(d));
    EXPECT_TRUE(WaitExposed(*fflistac));
    EXPECT_GE(fflistab->List().Count(), 2u) << "one variant only: no other row to go to";
    EXPECT_EQ(fflistac->variantRow, 0);
    fflistac->close();
    EXPECT_FALSE(fflistac->isVisible());
    QApplication::processEvents();
    fflistab->CellEdi1->SetCurY(1);
    EXPECT_TRUE(QTest::qWaitFor([] { return fflistac->isVisible(); }, 3000)) << "the rooms list stays closed";
    EXPECT_EQ(fflistac->variantRow, 1);
    EXPECT_TRUE(WaitExposed(*fflistac));
    ExpectAbove({{"its rooms", fflistac, fflistab}});
    fflistab->Button2->click();
    return int(QDialog::Rejected);
  });
  QTest::keyClick(ffplan->CellEdi1, Qt::Key_P);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(fflistac->isVisible());
}

// The plan's windows are brought above it once a showing of the plan, not
// at every uncovering of it: a window of another program the user raised
// over them stays above them when it is moved off the plan.
TEST_F(OwnersAfterReopeningTest, AnotherProgramsWindowMovedOffThePlanStaysAboveItsWindows) {
  if (!UnderAWindowManager()) {
    GTEST_SKIP() << "only a window manager stacks another program's window";
  }
  ASSERT_TRUE(x.Connected());
  OpenPlan();
  // Not those that stay on top: nothing of another program comes above them.
  for (int i : {1, 2, 3, 5, 6}) ffplan->SmallButtons[size_t(i)]->click();
  std::vector<Owned> windows = PlansWindows();
  std::erase_if(windows, [](const Owned& o) { return !o.window->isVisible(); });
  ASSERT_FALSE(windows.empty());
  ExpectAbove(windows);

  int exposes = 0;
  struct TCounter : QObject {
    int& n;
    explicit TCounter(int& count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Expose) ++n;
      return false;
    }
  } counter(exposes);
  ffplan->windowHandle()->installEventFilter(&counter);

  const QRect plan = ffplan->frameGeometry();
  const uint32_t other = x.OpenWindow(plan.adjusted(20, 20, -20, -20));
  const auto otherOnTop = [&] {
    const std::vector<uint32_t> stacking = x.Stacking();
    const auto at = std::find(stacking.begin(), stacking.end(), other);
    if (at == stacking.end()) return false;
    const int position = int(at - stacking.begin());
    return std::all_of(windows.begin(), windows.end(),
                       [&](const Owned& o) { return Position(stacking, *o.window) < position; });
  };
  ASSERT_TRUE(QTest::qWaitFor(otherOnTop, 5000)) << "the other program's window did not come on top";
  const int before = exposes;
  // Off the plan, to the screen's right edge: the plan is uncovered.
  x.MoveWindow(other, QPoint(plan.right() + 40, plan.top()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return exposes > before; }, 5000)) << "the plan was not uncovered";
  // Given the time to bring the plan's windows forward, if they would come.
  (void)QTest::qWaitFor([&] { return !otherOnTop(); }, 1000);
  EXPECT_TRUE(otherOnTop()) << "the plan's windows came above the other program's window";
  ffplan->windowHandle()->removeEventFilter(&counter);
  x.CloseWindow(other);
}

TEST(OwnersUnderAWindowManager, ThePlansWindowsStandAboveItAfterItOpensAgain) {
  RunUnderAWindowManager(QStringLiteral("OwnersAfterReopeningTest.*"));
}

}  // namespace
