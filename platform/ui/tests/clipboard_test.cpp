// The clipboard and drops: private formats by name, one format's bytes on the clipboard, what a
// drag carries, and the drop target's answers turned into the drag's action.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform/ui/clipboard.h"
#include "platform/ui/window.h"

namespace plat {
namespace {

TEST(ClipboardFormat, OneNumberPerNameAndAMimeTypeMadeFromIt) {
  const unsigned a = RegisterClipboardFormat(u"TAVIK ST Draw Object Format");
  // Windows numbers registered formats from 0xC000 up, clear of the predefined ones.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat(u"tavik st draw object format"), a);  // names ignore case
  const unsigned b = RegisterClipboardFormat(u"Other/Format 2");
  EXPECT_NE(a, b);
  // The MIME type is the name in lower case after "application/x-", with spaces and the slash
  // turned into hyphens.
  EXPECT_EQ(ClipboardFormatMimeType(a), "application/x-tavik-st-draw-object-format");
  EXPECT_EQ(ClipboardFormatMimeType(b), "application/x-other-format-2");
  // An empty name gets 0, which stands for no format. Numbers that belong to no name have an empty
  // MIME type.
  EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
  EXPECT_EQ(ClipboardFormatMimeType(0), "");
  EXPECT_EQ(ClipboardFormatMimeType(0xFFFF), "");
}

TEST(Clipboard, HoldsOnlyTheFormatPutOnIt) {
  const unsigned format = RegisterClipboardFormat(u"Clipboard Test Format");
  const unsigned other = RegisterClipboardFormat(u"Clipboard Test Other");
  // Zeros at both ends and bytes that are not valid UTF-8 would show up any handling of the data
  // as text or as a zero-terminated string.
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xFF, 0x80, 0};
  ASSERT_TRUE(SetClipboardData(format, bytes));
  const DataObject offer = DataObject::FromClipboard();
  ASSERT_TRUE(offer.IsOpen());
  EXPECT_TRUE(offer.IsDataAvailable(format));
  EXPECT_FALSE(offer.IsDataAvailable(other));
  EXPECT_EQ(offer.GetData(format), bytes);
  // A format that is not there gives nullopt, which callers can tell from data of zero length.
  EXPECT_EQ(offer.GetData(other), std::nullopt);
  // Compares the complete list of formats, so an extra one, such as a plain text copy, would fail
  // the test.
  EXPECT_EQ(QApplication::clipboard()->mimeData()->formats(),
            QStringList{QString::fromStdString(ClipboardFormatMimeType(format))});
  // An unknown number puts nothing there.
  EXPECT_FALSE(SetClipboardData(0x1234, bytes));
  // The refused call above must leave the earlier contents in place.
  EXPECT_TRUE(DataObject::FromClipboard().IsDataAvailable(format));
}

TEST(DragData, LocalFilesOnly) {
  QMimeData data;
  // The web address between the two files must be dropped without disturbing their order, and the
  // space in the first name must come back as a space and not in its URL-encoded form.
  data.setUrls({QUrl::fromLocalFile("/tmp/a b.lpb"), QUrl("https://example.org/x.lpb"), QUrl::fromLocalFile("/tmp/c")});
  EXPECT_EQ(DataObject(&data).GetFileNames(), (std::vector<std::filesystem::path>{"/tmp/a b.lpb", "/tmp/c"}));
  // A DataObject made from null is allowed and behaves as one that offers nothing.
  EXPECT_TRUE(DataObject(nullptr).GetFileNames().empty());
  EXPECT_FALSE(DataObject(nullptr).IsDataAvailable(RegisterClipboardFormat(u"Clipboard Test Format")));
}

// Writes down each drag callback with its arguments and replies with whatever `answer` holds, so a
// test can change the reply between two events. OnDrop gets no keys, so lastKeys keeps the value
// of the last enter or over.
class DropRecorder : public Window {
 public:
  unsigned answer = DROPEFFECT_MOVE;
  std::vector<std::string> calls;
  unsigned lastKeys = 0;
  Point lastPoint;
  unsigned droppedEffect = 0;
  std::optional<std::vector<std::uint8_t>> droppedBytes;
  unsigned format = RegisterClipboardFormat(u"Clipboard Test Format");

  unsigned OnDragEnter(const DataObject&, unsigned keys, Point p) override {
    calls.push_back("enter");
    lastKeys = keys;
    lastPoint = p;
    return answer;
  }
  unsigned OnDragOver(const DataObject&, unsigned keys, Point p) override {
    calls.push_back("over");
    lastKeys = keys;
    lastPoint = p;
    return answer;
  }
  void OnDragLeave() override { calls.push_back("leave"); }
  bool OnDrop(const DataObject& data, unsigned effect, Point p) override {
    calls.push_back("drop");
    droppedEffect = effect;
    // Taken as a copy during the call, so that the test can compare the bytes after the event is
    // over.
    droppedBytes = data.GetData(format);
    lastPoint = p;
    return true;
  }
};

TEST(DropTarget, AnswersBecomeTheDragsActionAndTheDropGetsTheLastOne) {
  DropRecorder target;
  // The window's origin at 100, 50 is what turns the client point 30, 40 into the screen point
  // 130, 90 below.
  ASSERT_TRUE(target.Create(nullptr, {100, 50, 300, 150}, WS_VISIBLE));
  target.RegisterDropTarget();
  EXPECT_TRUE(target.widget()->acceptDrops());
  // The drop menu opens where the drop was: client points on the screen.
  EXPECT_EQ(target.ClientToScreen({30, 40}), (Point{130, 90}));
  QMimeData data;
  // The length is given because the data contains a zero byte; without it the array would end
  // after the first byte.
  data.setData(QString::fromStdString(ClipboardFormatMimeType(target.format)), QByteArray("\x01\x00\x02", 3));
  // The drag offers both actions, so it is the target's answer that decides between them.
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;

  // Control is held here while the answer is a move, which shows that the keys are only passed on
  // and that the answer sets the action.
  QDragEnterEvent enter(QPoint(30, 40), actions, &data, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(target.widget(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
  EXPECT_EQ(target.lastKeys, MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(target.lastPoint, (Point{30, 40}));

  // Changed between enter and over, so the drop can show which of the two answers it is given: it
  // must be this later one.
  target.answer = DROPEFFECT_COPY;
  QDragMoveEvent over(QPoint(31, 41), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target.widget(), &over);
  EXPECT_TRUE(over.isAccepted());
  EXPECT_EQ(over.dropAction(), Qt::CopyAction);

  QDropEvent drop(QPointF(32, 42), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target.widget(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  // The drop was sent without a new question to the target, so the effect is the copy answered in
  // OnDragOver.
  EXPECT_EQ(target.droppedEffect, DROPEFFECT_COPY);
  EXPECT_EQ(target.droppedBytes, (std::vector<std::uint8_t>{1, 0, 2}));
  EXPECT_EQ(target.lastPoint, (Point{32, 42}));

  // Refused: the drag shows no drop, and a drop then reaches nobody.
  target.answer = DROPEFFECT_NONE;
  QDragEnterEvent refused(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target.widget(), &refused);
  EXPECT_FALSE(refused.isAccepted());
  // Follows a refused enter, so it must stay unaccepted and must not reach OnDrop.
  QDropEvent ignored(QPointF(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target.widget(), &ignored);
  EXPECT_FALSE(ignored.isAccepted());
  // Accepts again, so that the leave event ends a drag the target had taken.
  target.answer = DROPEFFECT_MOVE;
  QDragEnterEvent again(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target.widget(), &again);
  QDragLeaveEvent leave;
  QApplication::sendEvent(target.widget(), &leave);
  // The first three calls are the accepted drag. The next "enter" is the refused one, with no
  // "drop" after it, and the last two are the drag that leaves.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "over", "drop", "enter", "enter", "leave"}));
}

}  // namespace
}  // namespace plat
