/*
 * Works a port sheet through nested modal drivers, each set up before the press that opens its
 * window. The outer driver handles the About box and the inner one the dialog behind its Option
 * button, and both write into one local answer. The windows therefore have to be closed again
 * before the function returns.
 */
#include "portmonitor/ui/tests/port_page_keys.h"

#include <initializer_list>

#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/tests/modal_press.h"
#include "platform/ui/tests/window_press.h"

namespace port_page_keys {

namespace {
constexpr unsigned kVersionInfoButton = 1000;
constexpr unsigned kOptionButton = 1008;
constexpr unsigned kOk = 1, kCancel = 2;
constexpr std::initializer_list<Qt::Key> kChord = {Qt::Key_K, Qt::Key_E, Qt::Key_L};
}  // namespace

ChordAnswer OpenOptionUnderTheChord(QWidget* sheet) {
  ChordAnswer answer;
  QWidget* versionInfo = plat::test::ControlIn(sheet, kVersionInfoButton);
  if (!versionInfo) {
    // Recorded as a test failure without throwing; the caller gets an answer with nothing shown.
    ADD_FAILURE() << "the port sheet has no Version Info button";
    return answer;
  }
  plat::test::DriveWhenModalUp(
      [&answer](QWidget* about) {
        QWidget* option = plat::test::ControlIn(about, kOptionButton);
        answer.optionShown = option && option->isVisible();
        if (answer.optionShown) {
          plat::test::DriveWhenModalUp(
              [&answer](QWidget* dialog) {
                answer.opened = dialog->windowTitle();
                plat::test::PressAt(plat::test::ControlIn(dialog, kCancel));
              },
              about);
          plat::test::PressAt(option, QPoint(-1, -1), Qt::ShiftModifier);
        }
        plat::test::PressAt(plat::test::ControlIn(about, kOk));
      },
      sheet);
  plat::test::HoldKeys(sheet, kChord, true);
  plat::test::PressAt(versionInfo, QPoint(-1, -1), Qt::ShiftModifier);
  // The keys are let go so that later presses on the sheet do not happen under the chord.
  plat::test::LetGoKeys(sheet, kChord, true);
  return answer;
}

}  // namespace port_page_keys
