// The scan program as a user who is not root meets it on a fresh installation, for the test that
// runs it under that user's id: a traced symbol saved with Ctrl+S into a group made with the save
// dialog's New Group, then Ctrl+O's browser looked at. It says what it met, a line each:
//
//   message: <text of a message box>
//   save groups: <groups of the save dialog>    save symbols: <symbols of its first group>
//   read groups: <groups of the browser>        read Signs: <symbols of the shipped "Signs">
//   status: <the status bar's message after the save>
//
//   tavikscan_user_peer
//
// The settings, data and runtime folders are the user's, from the environment the test gives.

#include <cstdio>
#include "platform/base/command_line.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/window.h"
#include "scan/app/main_frame.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/app/tests/symbol_record.h"

namespace {

QWidget* Control(QDialog& dialog, unsigned id) {
  for (QWidget* child : dialog.findChildren<QWidget*>()) {
    const QVariant owner = child->property("platWindow");
    if (owner.isValid() && static_cast<plat::Window*>(owner.value<void*>())->GetDlgCtrlID() == id) return child;
  }
  return nullptr;
}

void Say(const std::string& what, const QStringList& items) {
  std::printf("%s: %s\n", what.c_str(), items.join(", ").toUtf8().constData());
  std::fflush(stdout);
}

QStringList Items(QWidget* list) {
  QStringList items;
  if (auto* box = qobject_cast<QComboBox*>(list))
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  if (auto* view = qobject_cast<QTreeWidget*>(list))
    for (int i = 0; i < view->topLevelItemCount(); ++i) items << view->topLevelItem(i)->text(0);
  return items;
}

// A press of the control's middle, as a user clicks it.
void Press(QDialog& dialog, unsigned id) {
  if (QWidget* w = Control(dialog, id)) plat::test::PressAt(w);
}

void Type(QDialog& dialog, unsigned id, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(dialog, id))) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
}

void ChooseGroup(QDialog& dialog, unsigned id, const QString& group) {
  if (auto* box = qobject_cast<QComboBox*>(Control(dialog, id))) {
    const int at = box->findText(group);
    if (at >= 0 && at != box->currentIndex()) {
      box->setFocus();
      for (int step = box->currentIndex(); step < at; ++step) QTest::keyClick(box, Qt::Key_Down);
      for (int step = box->currentIndex(); step > at; --step) QTest::keyClick(box, Qt::Key_Up);
    }
  }
}

// Runs `call` while the modal dialogs it opens are answered by `steps`, one each, later ones
// cancelled.
void Answer(std::vector<std::function<void(QDialog&)>> steps, const std::function<void()>& call) {
  QTimer timer;
  std::size_t next = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || dialog->property("answered").toBool()) return;
    dialog->setProperty("answered", true);
    if (next < steps.size()) steps[next++](*dialog);
    else dialog->reject();
  });
  timer.start(5);
  call();
}

}  // namespace

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: tavikscan_user_peer\n"
               "The scan program as a user who is not root meets it on a fresh installation, for the\n"
               "test that runs it under that user's id; it says what it met, a line each.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  plat::ScopedMessageBoxHook say([](const plat::MessageBoxRequest& r) {
    std::printf("message: %s\n", plat::ToUtf8(r.text).c_str());
    std::fflush(stdout);
    return plat::IDOK;
  });
  ScanStartupServices services;
  services.instanceLock = u"scan_user_peer";
  services.listen = false;
  CTavikScanApp app({}, services);
  if (!app.InitInstance()) {
    std::fprintf(stderr, "tavikscan_user_peer: no start\n");
    return 2;
  }
  CMainFrame& frame = *app.GetMainFrame();
  scan_test::SymbolRecord traced({{300, 200}, {900, 200}, {600, 700}}, {6, 2, 3});
  if (frame.GetDocument()->SetSymbol(traced.record, std::u16string_view(u"traced")) != 1) return 2;
  frame.ShowWindow(plat::SW_SHOW);
  QWidget* window = frame.widget();
  const auto press = [&](Qt::Key key) {
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, key, Qt::ControlModifier);
  };
  Answer({[](QDialog& save) {
            QTimer::singleShot(0, &save, [&save] {
              Say("save groups", Items(Control(save, 1005)));
              Say("save symbols", Items(Control(save, 1012)));
              Press(save, 1026);
            });
          },
          [](QDialog& make) {
            Type(make, 1006, "Mine");
            Press(make, 1);
            // Back in the save dialog: the name, then Save.
            QTimer::singleShot(50, [] {
              auto* save = qobject_cast<QDialog*>(QApplication::activeModalWidget());
              if (save == nullptr) return;
              Type(*save, 1010, "Traced");
              Press(*save, 1);
            });
          }},
         [&] { press(Qt::Key_S); });
  Say("status", {QString::fromStdU16String(frame.m_wndStatusBar.GetPaneText(0))});
  Answer({[](QDialog& read) {
           Say("read groups", Items(Control(read, 1005)));
           ChooseGroup(read, 1005, "Signs");
           Say("read Signs", Items(Control(read, 1004)));
           read.reject();
         }},
         [&] { press(Qt::Key_O); });
  app.ExitInstance();
  return 0;
}
