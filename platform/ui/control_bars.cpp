// The ribbon, tool bars and status bar of a frame, on Qt Widgets.

#include "platform/ui/control_bars.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QBoxLayout>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu.h"
#include "platform/ui/script_tokens.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

// A ribbon element's tip with its description, as the ribbon shows them: the title after the line
// break of the command's string (else the element's label without its key marks), the
// description before it on the next line.
std::u16string RibbonToolTip(unsigned id, const std::u16string& label) {
  // Doubled ampersands are parked as \x01 while the single key marks are removed, then come back
  // as one: "&Save && Close" becomes "Save & Close". Removing the marks first would lose the real
  // ampersand too.
  std::u16string title = ToQString(label).replace("&&", "\x01").remove('&').replace("\x01", "&").toStdU16String();
  const std::u16string prompt = ProgramResources().String(id);
  const std::size_t nl = prompt.find(u'\n');
  // A command's string reads "description\ntitle": "Opens a label file\nOpen" gives the title
  // "Open". When nothing follows the break, the label stays the title.
  if (nl != std::u16string::npos && nl + 1 < prompt.size()) title = prompt.substr(nl + 1);
  // Without a break nl is npos, so the whole string counts as the description; an id without a
  // string leaves it empty.
  const std::u16string description = prompt.substr(0, nl);
  // The second line is dropped when it would be empty or repeat the title.
  return description.empty() || description == title ? title : title + u"\n" + description;
}

using script::Token;

// The size test comes before text[0], so an empty token text is never indexed.
bool IsPunct(const Token& t, char16_t c) { return t.kind == Token::Kind::Punct && t.text.size() == 1 && t.text[0] == c; }

// The numbers and texts of a line after its word, commas skipped.
struct Args {
  // Kept in the order of the line, so numbers[0] is the command id and, for a combo box,
  // numbers[1] its width.
  std::vector<long long> numbers;
  std::vector<std::u16string> texts;
  // Set by a { that ends the line; one anywhere else does not count.
  bool opensBlock = false;
};

// Token 0 is the statement word, hence the start at 1. Tokens of other kinds are dropped here, so
// Parse judges a line by how many texts and numbers were found, not by where its commas stand.
Args ArgsOf(const std::vector<Token>& tokens) {
  Args a;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == Token::Kind::Number) a.numbers.push_back(t.number);
    else if (t.kind == Token::Kind::Text) a.texts.push_back(t.text);
    else if (IsPunct(t, u'{') && i + 1 == tokens.size()) a.opensBlock = true;
  }
  return a;
}

// Walks the menu depth first. An item with a submenu adds the ids found inside it and not one of
// its own; separators and items with id 0 add nothing. Repeated ids are kept here and removed by
// CommandIds.
void CollectIds(const Menu& menu, std::vector<unsigned>& ids) {
  for (const Menu::Item& item : menu.items()) {
    if (item.popup) CollectIds(*item.popup, ids);
    else if (!(item.flags & MF_SEPARATOR) && item.id) ids.push_back(item.id);
  }
}

}  // namespace

// --- RibbonLayout ---

std::optional<RibbonLayout> RibbonLayout::Parse(std::string_view block, std::string* error) {
  // The layout grows line by line: a PANEL joins the last CATEGORY and an element joins the last
  // PANEL, so the order of the lines is the structure. The first bad line ends the parse and the
  // partly filled layout is dropped.
  RibbonLayout layout;
  // TakeLineTokens keeps this number current as lines are taken, and fail() puts it in front of
  // the cause.
  int lineNo = 0;
  auto fail = [&](const std::string& cause) -> std::optional<RibbonLayout> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + cause;
    return std::nullopt;
  };
  // A menu in MENU-script form up to the } that closes the line opening it; null with the cause
  // (and the opening line's number) when it is not closed or does not parse.
  auto takeMenu = [&](std::string& cause) -> std::shared_ptr<Menu> {
    // Remembered because lineNo moves on to the closing brace while the menu's lines are read.
    const int openingLine = lineNo;
    std::string body;
    // Starts at 1 for the { that ended the statement's own line, which has been consumed already.
    int depth = 1;
    while (depth > 0) {
      if (block.empty()) {
        cause = "a menu is not closed with }";
        return nullptr;
      }
      // The tokens are taken from a copy of the view, so the raw text of the same line can still
      // be cut from block; Menu::Parse below needs the text and not the tokens.
      std::string_view peek = block;
      auto inner = script::TakeLineTokens(peek, lineNo, &cause);
      if (!inner) return nullptr;
      const std::string_view line = block.substr(0, block.find('\n'));
      // block is the caller's own view, captured by reference, so the main loop goes on with the
      // line after the menu's closing brace.
      block = peek;
      // Only a { at the end of a line opens a level, and only a } alone on its line closes one. A
      // submenu inside the menu takes depth 1 to 2 and back to 1; the next lone } brings it to 0
      // and ends the loop.
      if (!inner->empty() && IsPunct(inner->back(), u'{')) ++depth;
      if (inner->size() == 1 && IsPunct((*inner)[0], u'}')) --depth;
      // The inner braces belong to the menu's text, but the last one closes the ribbon statement
      // and stays out of the body.
      if (depth > 0) body.append(line).push_back('\n');
    }
    std::string menuError;
    std::shared_ptr<Menu> menu = Menu::Parse(body, &menuError);
    if (!menu) {
      // lineNo stands at the closing brace by now; it goes back so that the error names the
      // statement the menu belongs to.
      lineNo = openingLine;
      cause = menuError;
    }
    return menu;
  };
  // Each round takes at least one line; a statement with a menu takes the menu's lines as well.
  while (!block.empty()) {
    std::string cause;
    auto tokens = script::TakeLineTokens(block, lineNo, &cause);
    if (!tokens) return fail(cause);
    // A line without tokens is skipped before its first token is looked at.
    if (tokens->empty()) continue;
    if ((*tokens)[0].kind != Token::Kind::Word) return fail("a line starts with its statement");
    const std::string word = ToUtf8((*tokens)[0].text);
    const Args a = ArgsOf(*tokens);
    if (word == "CATEGORY") {
      if (a.texts.size() != 1) return fail("CATEGORY takes its caption");
      // The new category starts without panels, so the next element line needs a PANEL of this
      // category first.
      layout.categories.push_back({a.texts[0], {}});
      continue;
    }
    if (word == "QUICKACCESS") {
      // Several QUICKACCESS lines add up to one list. An id that no element of the layout carries
      // is passed over when the row is built.
      for (long long n : a.numbers) layout.quickAccess.push_back(unsigned(n));
      continue;
    }
    if (word == "MAINBUTTON") {
      // Both conditions matter: takeMenu counts on the { having been on this line.
      if (a.texts.size() != 1 || !a.opensBlock) return fail("MAINBUTTON takes its text and ends its line with {");
      layout.mainButtonText = a.texts[0];
      layout.mainMenu = takeMenu(cause);
      if (!layout.mainMenu) return fail(cause);
      continue;
    }
    // The statements above may stand anywhere in the block; those below need a category to go
    // into.
    if (layout.categories.empty()) return fail(word + " before the first CATEGORY");
    // The reference is fetched anew for each line, as a push_back into categories may move the
    // earlier ones.
    auto& panels = layout.categories.back().panels;
    if (word == "PANEL") {
      if (a.texts.size() != 1) return fail("PANEL takes its caption");
      panels.push_back({a.texts[0], {}});
      continue;
    }
    if (panels.empty()) return fail(word + " before the first PANEL");
    RibbonElement e;
    // SEPARATOR is tested first because it has no id. The id check that follows holds for each
    // other word, so "FOO" is refused for its missing id and "FOO 5" as an unknown statement.
    if (word == "SEPARATOR") {
      e.kind = RibbonElement::Kind::Separator;
    } else if (a.numbers.empty() || a.numbers[0] <= 0 || a.numbers[0] > 0xFFFF) {
      // The upper limit is what fits the low 16 bits of a WM_COMMAND's first parameter, where
      // SendCommand puts the id.
      return fail(word + " takes a command id from 1 to 65535");
    } else if (word == "BUTTON" || word == "DROPDOWN" || word == "SPLITBUTTON") {
      if (a.texts.size() != 1) return fail(word + " takes a command id and its text");
      e.id = unsigned(a.numbers[0]);
      e.text = a.texts[0];
      // DROPDOWN and SPLITBUTTON both become the DropDown kind; faceCommand alone tells them apart
      // and decides later whether a click on the face sends the id.
      if (word != "BUTTON") {
        if (!a.opensBlock) return fail(word + " ends its line with {");
        e.menu = takeMenu(cause);
        if (!e.menu) return fail("the menu of " + std::to_string(e.id) + ": " + cause);
        e.kind = RibbonElement::Kind::DropDown;
        e.faceCommand = word == "SPLITBUTTON";
      }
    } else if (word == "COMBO" || word == "EDITCOMBO") {
      // Texts are not counted here: a combo box may start without items and be filled later
      // through SetComboItems.
      if (a.numbers.size() != 2) return fail(word + " takes a command id and a width");
      e.kind = word == "COMBO" ? RibbonElement::Kind::Combo : RibbonElement::Kind::EditCombo;
      e.id = unsigned(a.numbers[0]);
      e.width = int(a.numbers[1]);
      e.items = a.texts;
    } else {
      return fail("unknown statement " + word);
    }
    // panels is known to hold at least one panel here, since the check above returned otherwise.
    panels.back().elements.push_back(std::move(e));
  }
  return layout;
}

// A missing block and a block that does not parse both give nullopt; the text in `error` tells
// them apart. `error` may be null.
std::optional<RibbonLayout> RibbonLayout::Load(unsigned id, std::string* error) {
  const std::string* block = ProgramResources().FindBlock("RIBBON", id);
  if (!block) {
    if (error) *error = "no RIBBON " + std::to_string(id) + " in the resources";
    return std::nullopt;
  }
  return Parse(*block, error);
}

// Lists the commands the ribbon can send: the main menu's first, then those of the tabs from left
// to right. The quick-access ids are not added, as that row shows only copies of elements found
// here.
std::vector<unsigned> RibbonLayout::CommandIds() const {
  std::vector<unsigned> ids;
  if (mainMenu) CollectIds(*mainMenu, ids);
  for (const auto& c : categories)
    for (const auto& p : c.panels)
      for (const auto& e : p.elements) {
        if (e.kind == RibbonElement::Kind::Separator) continue;
        // A drop-down whose face just opens its menu sends no command, so its own id is left out
        // while its menu's ids go in. A split button adds both.
        if (!e.menu || e.faceCommand) ids.push_back(e.id);
        if (e.menu) CollectIds(*e.menu, ids);
      }
  // Keeps the first appearance of each id and the order: 5, 7, 5, 9 becomes 5, 7, 9. A sorted set
  // would lose that order.
  std::vector<unsigned> unique;
  for (unsigned id : ids)
    if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  return unique;
}

// The first match in tab order wins. Separators are skipped because they carry no command id.
// Items inside drop-down menus are not searched, so a command found only in a menu gives null. The
// pointer is into this layout and lasts as long as its vectors stay unchanged.
const RibbonElement* RibbonLayout::FindElement(unsigned id) const {
  for (const auto& c : categories)
    for (const auto& p : c.panels)
      for (const auto& e : p.elements)
        if (e.kind != RibbonElement::Kind::Separator && e.id == id) return &e;
  return nullptr;
}

// --- ControlBar ---

bool ControlBar::CreateBar(Window* frame, DockSide side, unsigned id, bool visible) {
  // Stored before the bar is registered, so the side is already right when the frame first gets
  // the bar.
  side_ = side;
  // The size is a placeholder until the bar is laid out or sized. The bar's id serves as the child
  // window's id.
  if (!Create(frame, {0, 0, 10, 10}, WS_CHILD | (visible ? WS_VISIBLE : 0), id)) return false;
  // A parent that is not a FrameWindow is accepted too; the bar is then a plain child that no
  // frame docks.
  if (auto* f = dynamic_cast<FrameWindow*>(frame)) f->AddControlBar(this);
  return true;
}

// The frame is laid out again after the change, so that the neighbours take up or give back the
// room.
void ControlBar::ShowBar(bool show) {
  ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (auto* f = dynamic_cast<FrameWindow*>(GetParent())) f->RecalcLayout();
}

// The height is fixed while the width is a lower bound, so the bar can still grow along its row.
// The widget must exist, so call this after CreateBar.
void ControlBar::SetBarSize(int minWidth, int height) {
  widget()->setFixedHeight(height);
  widget()->setMinimumWidth(minWidth);
  if (auto* f = dynamic_cast<FrameWindow*>(GetParent())) f->RecalcLayout();
}

// Only the flag changes here; the new place takes effect through the frame's layout.
void ControlBar::DockBesidePrevious(bool beside) {
  besidePrevious_ = beside;
  if (auto* f = dynamic_cast<FrameWindow*>(GetParent())) f->RecalcLayout();
}

// Gives 0 before the window is created, so it can be asked at any time.
int ControlBar::GetPreferredHeight() const { return widget() != nullptr ? widget()->sizeHint().height() : 0; }

// Fixes the width from both sides, unlike the minimum that SetBarSize sets. It too needs a created
// widget.
void ControlBar::SetBarWidth(int width) {
  widget()->setFixedWidth(width);
  if (auto* f = dynamic_cast<FrameWindow*>(GetParent())) f->RecalcLayout();
}

// Packs the notification code into the high word and the id into the low word: code 1 with id
// 0x0101 gives 0x00010101. The cast to 16 bits keeps a negative code from filling the bits above
// the high word. The message is posted to the frame rather than sent, and a bar without a parent
// drops the command.
void ControlBar::SendCommand(unsigned id, int code) {
  if (Window* frame = GetParent()) frame->PostMessage(WM_COMMAND, (std::uintptr_t(std::uint16_t(code)) << 16) | id, 0);
}

// Asks the frame through a CmdUI whether the command can run now. DoUpdate gets true here, where
// RibbonBar's buttons that merely open a menu pass false. `checked` may be null when the caller
// needs just the enabled state.
bool ControlBar::QueryEnabled(unsigned id, int* checked) {
  CmdUI ui(id);
  if (Window* frame = GetParent()) ui.DoUpdate(*frame, true);
  if (checked) *checked = ui.checked();
  return ui.enabled();
}

// --- command pictures ---

namespace {

// A command's picture: a theme's icon name, a drawn picture of the resources (0 for none), or both.
struct CommandPicture {
  // Empty when the command has no theme icon.
  QString themeName;
  unsigned drawnIcon = 0;
};

// One table for all bars, made at first use. Buttons read it while they are built and menus each
// time they open, so LoadCommandIcons has to run before the bars are created for their buttons to
// get pictures.
std::map<unsigned, CommandPicture>& CommandPictures() {
  static std::map<unsigned, CommandPicture> pictures;
  return pictures;
}

// A drawn picture of the resources (an SVG file) rendered at the sizes the bars show; null when
// the resources lack it or it does not render.
QIcon DrawnIcon(unsigned iconId) {
  // A missing file yields a null icon, which the callers take as "no picture" and not as an error.
  const auto bytes = ProgramResources().LoadFile("ICON", iconId);
  if (!bytes) return {};
  // The constructor copies the bytes, so the renderer does not depend on the loaded buffer.
  QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
  if (!renderer.isValid()) return {};
  QIcon icon;
  // The two sizes match what the buttons ask for: 16 for small ribbon and tool-bar buttons, 32 for
  // large ribbon buttons.
  for (const int size : {16, 32}) {
    QPixmap picture(size, size);
    // A new pixmap's content is undefined, so it is cleared before the picture is drawn over it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // Painting has to be finished before the icon takes the pixmap.
    painter.end();
    icon.addPixmap(picture);
  }
  return icon;
}

// The picture of a command; null when it has none.
QIcon CommandIcon(unsigned id) {
  // The table is only read here; an unknown id must not add an empty entry, hence find and not
  // operator[].
  const auto& pictures = CommandPictures();
  const auto it = pictures.find(id);
  if (it == pictures.end()) return {};
  // With both sources given, the theme's icon is used and the drawn picture stands in where the
  // theme lacks that name. With an empty theme name the drawn picture is used directly.
  const QIcon drawn = it->second.drawnIcon != 0 ? DrawnIcon(it->second.drawnIcon) : QIcon();
  return it->second.themeName.isEmpty() ? drawn : QIcon::fromTheme(it->second.themeName, drawn);
}

// A drop-down's items show their commands' pictures too.
void ShowMenuIcons(QMenu* menu) {
  // Submenus are followed instead of getting an icon. An action without data, such as a separator,
  // has no command id to look up. Call this after the menu is populated, since it works on the
  // actions that exist by then.
  for (QAction* action : menu->actions()) {
    if (QMenu* sub = action->menu()) ShowMenuIcons(sub);
    else if (action->data().isValid()) action->setIcon(CommandIcon(action->data().toUInt()));
  }
}

}  // namespace

// Replaces the picture table as a whole or not at all: the lines are read into a local map, and a
// missing block or one bad line returns false with the earlier table still in place.
bool LoadCommandIcons(unsigned resourceId) {
  const std::string* block = ProgramResources().FindBlock("THEMEICONS", resourceId);
  if (!block) return false;
  // The same 1 to 65535 range that the ribbon's statements accept; it serves both command ids and
  // drawn icon numbers.
  const auto isId = [](const Token& t) { return t.kind == Token::Kind::Number && t.number > 0 && t.number <= 0xFFFF; };
  std::map<unsigned, CommandPicture> pictures;
  std::string_view rest = *block;
  int lineNo = 0;
  while (!rest.empty()) {
    auto tokens = script::TakeLineTokens(rest, lineNo, nullptr);
    if (!tokens) return false;
    if (tokens->empty()) continue;
    // "command, name", "command, drawn icon" or "command, name, drawn icon".
    const auto& t = *tokens;
    // Commas count as tokens, so the forms have three or five of them: 101, "document-open" has
    // three and 101, "document-open", 7 has five. The size is tested first, which makes t[0] to
    // t[2] valid below.
    if ((t.size() != 3 && t.size() != 5) || !isId(t[0]) || !IsPunct(t[1], u','))
      return false;
    CommandPicture picture;
    if (t.size() == 3 && isId(t[2])) {
      // A number in second place is a drawn icon with no theme name.
      picture.drawnIcon = unsigned(t[2].number);
    } else if (t[2].kind == Token::Kind::Text && (t.size() == 3 || (IsPunct(t[3], u',') && isId(t[4])))) {
      // The five-token form is checked in full by the condition above, so t[4] is known to be a
      // valid number when it is read.
      picture.themeName = ToQString(t[2].text);
      if (t.size() == 5) picture.drawnIcon = unsigned(t[4].number);
    } else {
      return false;
    }
    // A later line for the same command replaces the earlier one.
    pictures[unsigned(t[0].number)] = picture;
  }
  // Called ahead of the QIcon theme settings below, which belong to Qt's GUI side.
  EnsureUiRuntime();
  // Without a desktop Qt looks only in its own resources: add the XDG data folders' icons.
  QStringList paths = QIcon::themeSearchPaths();
  // Unset and empty are treated alike and fall back to the two standard folders.
  // "/opt/share:/usr/share" adds "/opt/share/icons" and "/usr/share/icons"; empty parts and
  // folders already on the list are passed over, so loading again does not lengthen it.
  const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
  for (const QString& dir : QString::fromLocal8Bit(dataDirs.isEmpty() ? "/usr/local/share:/usr/share" : dataDirs).split(':'))
    if (!dir.isEmpty() && !paths.contains(dir + "/icons")) paths << dir + "/icons";
  QIcon::setThemeSearchPaths(paths);
  // The fallback theme is searched for names that the current theme lacks; it does not replace a
  // desktop's own theme.
  QIcon::setFallbackThemeName("Tango");
  // Without a desktop (no theme of its own) the pictures come from the Tango theme directly.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Tango");
  // The last step, reached only when each line has parsed.
  CommandPictures() = std::move(pictures);
  return true;
}

// --- RibbonBar ---

namespace {

// A small ribbon button with a picture may drop its text (kept in its tip) when room is short.
constexpr char kCompactable[] = "tavikCompactable";

// While a page of the ribbon is wider than the ribbon, the small buttons of its panels show their
// pictures alone, from the last panel back, as a ribbon does in a narrow window; they take their
// texts back when there is room again.
// Tells the frame when a bar's combo box takes the focus.
class ComboFocusFilter : public QObject {
 public:
  // The parent owns the filter. ReplaceWithCombo passes the combo box itself, so both are
  // destroyed together.
  ComboFocusFilter(QObject* parent, std::function<void()> told) : QObject(parent), told_(std::move(told)) {}
  // Returns false for each event, so the combo box still handles its focus change as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) told_();
    return false;
  }

 private:
  // Called without a test for empty, so a callable has to be given.
  std::function<void()> told_;
};

// Installed on the tab widget alone. On each resize it decides anew which panels show texts,
// starting from all texts shown, so the outcome depends on the present width and not on earlier
// sizes.
class RibbonPageFitter : public QObject {
 public:
  using QObject::QObject;
  // The cast is unchecked and relies on the filter being installed on a QTabWidget.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      auto* tabs = static_cast<QTabWidget*>(watched);
      // Hidden pages are fitted too, so a page already has the right form when its tab is chosen.
      for (int i = 0; i < tabs->count(); ++i) Fit(tabs->widget(i), tabs->width());
    }
    return false;
  }

 private:
  // A hidden page's layouts do not hear of their buttons' new sizes: each panel is laid out again
  // and tells the page.
  static void Relayout(QWidget* page, const QList<QFrame*>& panels) {
    // Works from the inside out: the nested layouts drop their cached sizes, the panel's layout
    // computes new ones, and the page's layout is invalidated last. Without this the page's size
    // hint would still be the one from before the buttons changed.
    for (QFrame* panel : panels) {
      for (QLayout* layout : panel->findChildren<QLayout*>()) layout->invalidate();
      panel->layout()->activate();
      panel->updateGeometry();
    }
    page->layout()->invalidate();
  }
  // Touches just the buttons MakeElement marked: small ones with a picture, outside the
  // quick-access row. A button without a picture would be left blank if its text went.
  static void Compact(QWidget* panel, bool compact) {
    for (QToolButton* button : panel->findChildren<QToolButton*>())
      if (button->property(kCompactable).toBool())
        button->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  }
  static void Fit(QWidget* page, int width) {
    // Direct children only: separators and panel captions are QFrames as well (QLabel derives from
    // it), but they sit inside the panels.
    const QList<QFrame*> panels = page->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    // All texts come back first; this is how buttons regain them when the ribbon widens.
    for (QFrame* panel : panels) Compact(panel, false);
    Relayout(page, panels);
    // Measured again after each panel. With a width of 500 and a page needing 640, the last panel
    // may bring it to 560 and the one before it to 480; the loop then stops and the panels further
    // left keep their texts. If all are compacted and the page is still too wide, it stays so.
    for (auto it = panels.rbegin(); it != panels.rend() && page->minimumSizeHint().width() > width; ++it) {
      Compact(*it, true);
      Relayout(page, panels);
    }
  }
};

}  // namespace

RibbonBar::RibbonBar() = default;
RibbonBar::~RibbonBar() = default;

// Call once per bar: it makes the row and the tab widget that the other methods work on. False
// means that the bar's window could not be created, and nothing else has been set up then.
bool RibbonBar::Create(Window* frame, const RibbonLayout& layout, unsigned id) {
  if (!CreateBar(frame, DockSide::Top, id, true)) return false;
  // The bar keeps its own copy, so the caller's layout may go. The menus inside are held by shared
  // pointers and are shared with the caller's layout.
  layout_ = layout;
  // Held apart from layout_, because SetQuickAccessCommands replaces this list while the layout
  // stays as loaded.
  quickAccess_ = layout.quickAccess;
  auto* box = new QVBoxLayout(widget());
  box->setContentsMargins(2, 2, 2, 2);
  box->setSpacing(2);
  quickRow_ = new QToolBar(widget());
  quickRow_->setObjectName("quickaccess");
  quickRow_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  box->addWidget(quickRow_);
  // The bar is visible already, and Qt does not show a child at once when it is added to a visible
  // parent; the explicit show makes it count in the layout done below.
  quickRow_->show();
  tabs_ = new QTabWidget(widget());
  tabs_->setObjectName("ribbon");
  tabs_->setDocumentMode(true);
  box->addWidget(tabs_);
  // The tab widget owns its filter, so the two end together.
  tabs_->installEventFilter(new RibbonPageFitter(tabs_));
  tabs_->show();
  BuildQuickRow();
  BuildTabs();
  if (auto* f = dynamic_cast<FrameWindow*>(GetParent())) f->RecalcLayout();
  return true;
}

// Builds the widget for one element and leaves placing it to the caller. Widgets that send a
// command are listed in elements_, those that merely open a menu in menuButtons_; an element also
// on the quick-access row has one widget in each place under the same id.
QWidget* RibbonBar::MakeElement(const RibbonElement& e, QWidget* parent, bool small) {
  using Kind = RibbonElement::Kind;
  if (e.kind == Kind::Separator) {
    // Separators enter neither list, so the idle update does not ask about them.
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
  }
  if (e.kind == Kind::Combo || e.kind == Kind::EditCombo) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(e.kind == Kind::EditCombo);
    for (const auto& item : e.items) combo->addItem(ToQString(item));
    // The layout's width is turned into a number of characters, with at least 4: a width of 120
    // gives 15, a width of 20 gives 4 and not 2.
    combo->setMinimumContentsLength(std::max(4, e.width / 8));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setObjectName(QString::number(e.id));
    // Copied because the connections below outlive the element reference.
    const unsigned id = e.id;
    // A ribbon combo box's choice is its element's command, as a button's click is. The box's
    // copies (on the quick-access row and on its tab) show one choice, so the command reads the
    // one just made whichever box it asks.
    const auto choose = [this, id, combo] {
      // elements_ is searched at the time of the choice and not when the box is built, since the
      // quick-access copies come and go with that row.
      for (auto& [eid, w] : elements_)
        if (auto* copy = qobject_cast<QComboBox*>(w); copy && eid == id && copy != combo) {
          // An editable copy takes any text. A fixed list can only select one of its items, and a
          // text it lacks clears its selection.
          if (copy->isEditable()) copy->setEditText(combo->currentText());
          else copy->setCurrentIndex(copy->findText(combo->currentText(), Qt::MatchExactly));
        }
      // Sent after the copies agree, so GetComboText gives the new choice from whichever copy it
      // meets first.
      SendCommand(id);
    };
    // `activated` comes from the user's choice and not from setCurrentIndex, so updating a copy
    // above does not send the command again. The box is the context object, which ends the
    // connection with it.
    QObject::connect(combo, &QComboBox::activated, combo, [choose](int) { choose(); });
    if (combo->isEditable()) QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, choose);
    elements_.emplace_back(e.id, combo);
    return combo;
  }
  auto* button = new QToolButton(parent);
  button->setText(ToQString(e.text));
  button->setAutoRaise(true);
  // The picture is looked up once, while the button is built.
  if (const QIcon icon = CommandIcon(e.id); !icon.isNull()) {
    button->setIcon(icon);
    button->setIconSize(small ? QSize(16, 16) : QSize(32, 32));
    button->setToolButtonStyle(small ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    // Marks the button for RibbonPageFitter. Large buttons and those on the quick-access row keep
    // their texts.
    button->setProperty(kCompactable, small && parent != quickRow_);
  } else {
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
  button->setObjectName(QString::number(e.id));
  button->setToolTip(ToQString(RibbonToolTip(e.id, e.text)));
  // Large buttons get a common least height, so that one with text alone lines up with one that
  // has a picture.
  if (!small) button->setMinimumHeight(60);
  const unsigned id = e.id;
  if (e.kind == Kind::DropDown) {
    auto* menu = new QMenu(button);
    // The lambda below holds its own share of the menu, which keeps it alive for as long as the
    // button's QMenu.
    std::shared_ptr<Menu> items = e.menu;
    // The menu is filled each time it opens. The item states are brought up to date first, then
    // Populate makes the actions from them, and the icons come last because they go onto those
    // actions.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, items, menu] {
      if (Window* frame = GetParent()) items->UpdateCommandUI(*frame);
      items->Populate(menu, [this](unsigned chosen) { SendCommand(chosen); });
      ShowMenuIcons(menu);
    });
    button->setMenu(menu);
    // A face with a command of its own sends it, the arrow beside it opens the menu; any other
    // face opens the menu itself.
    button->setPopupMode(e.faceCommand ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    // Room for the menu arrow beside the text.
    button->setMinimumWidth(button->sizeHint().width() + 8);
  }
  // Decides which list the button joins and so how the idle update treats it. The main button has
  // id 0 and joins neither, so it stays enabled.
  if (e.kind != Kind::DropDown || e.faceCommand) {
    QObject::connect(button, &QToolButton::clicked, button, [this, id] { SendCommand(id); });
    elements_.emplace_back(e.id, button);
  } else if (e.id != 0) {
    // Kept apart from elements_ because a menu-only id need not have a command handler behind it.
    menuButtons_.emplace_back(e.id, button);
  }
  return button;
}

void RibbonBar::BuildQuickRow() {
  // The row's widgets go with its actions.
  std::erase_if(elements_, [this](const auto& e) { return e.second->parentWidget() == quickRow_; });
  std::erase_if(menuButtons_, [this](const auto& e) { return e.second->parentWidget() == quickRow_; });
  // Clearing the row destroys its widgets. Both lists hold plain pointers, so their entries had to
  // go first, while parentWidget() could still be asked.
  quickRow_->clear();
  if (layout_.mainMenu) {
    // The main button is built as an ordinary drop-down element, so it shares the menu handling of
    // MakeElement. Its id stays 0.
    RibbonElement main;
    main.kind = RibbonElement::Kind::DropDown;
    main.text = layout_.mainButtonText;
    main.menu = layout_.mainMenu;
    quickRow_->addWidget(MakeElement(main, quickRow_, true));
    quickRow_->addSeparator();
  }
  // The row follows the order of quickAccess_. Ids without an element in the layout are skipped
  // without an error, and a list with a repeated id shows that element twice.
  for (unsigned id : quickAccess_)
    if (const RibbonElement* e = layout_.FindElement(id)) quickRow_->addWidget(MakeElement(*e, quickRow_, true));
}

void RibbonBar::BuildTabs() {
  // A panel of a few elements shows them as large buttons in a row; a fuller one stacks small
  // buttons three to a column, a separator starting a new column.
  constexpr std::size_t kLargeButtons = 2;
  // Also the row span of a separator in the grid.
  constexpr int kRows = 3;
  for (const RibbonCategory& category : layout_.categories) {
    // Made without a parent; the tab widget takes it over in addTab below.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(6);
    for (const RibbonPanel& panel : category.panels) {
      auto* group = new QFrame(page);
      group->setFrameShape(QFrame::StyledPanel);
      auto* column = new QVBoxLayout(group);
      column->setContentsMargins(3, 2, 3, 2);
      column->setSpacing(1);
      // Separators count as elements here: two buttons with a separator between them make three
      // elements and go to the grid of small buttons.
      if (panel.elements.size() <= kLargeButtons) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(1);
        for (const RibbonElement& e : panel.elements) buttons->addWidget(MakeElement(e, group, false));
        column->addLayout(buttons);
      } else {
        auto* grid = new QGridLayout;
        grid->setSpacing(1);
        // The next free cell. Four buttons, a separator and a button run like this: the first
        // three fill column 0, the fourth goes to row 0 of column 1, the separator takes column 2
        // over three rows, and the last button starts column 3.
        int r = 0, c = 0;
        for (const RibbonElement& e : panel.elements) {
          if (e.kind == RibbonElement::Kind::Separator) {
            // Moves on only from a column in use. After a full column c already points to an empty
            // one, and another step would leave a gap.
            if (r > 0) ++c;
            grid->addWidget(MakeElement(e, group, true), 0, c, kRows, 1);
            ++c;
            r = 0;
            continue;
          }
          QWidget* w = MakeElement(e, group, true);
          // Buttons stretch so that those in one column have equal widths; combo boxes keep their
          // own size policy.
          if (auto* b = qobject_cast<QToolButton*>(w)) b->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
          grid->addWidget(w, r, c);
          if (++r == kRows) {
            r = 0;
            ++c;
          }
        }
        column->addLayout(grid);
      }
      auto* caption = new QLabel(ToQString(panel.caption), group);
      caption->setAlignment(Qt::AlignHCenter);
      column->addWidget(caption);
      row->addWidget(group);
    }
    // Takes the spare width, so the panels stay together at the left.
    row->addStretch(1);
    tabs_->addTab(page, ToQString(category.caption));
  }
}

// Rebuilds the row alone; the tabs and their widgets remain. The widgets of the old row are
// destroyed, so pointers to them must not be kept across this call. Call it after Create.
void RibbonBar::SetQuickAccessCommands(const std::vector<unsigned>& ids) {
  quickAccess_ = ids;
  BuildQuickRow();
  if (auto* f = dynamic_cast<FrameWindow*>(GetParent())) f->RecalcLayout();
}

void RibbonBar::SetComboItems(unsigned id, const std::vector<std::u16string>& items) {
  for (auto& [eid, w] : elements_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && eid == id) {
      // Kept across the refill. If the new items hold the same text it is selected again, whatever
      // its new position; otherwise the index becomes -1 and nothing is selected. No command is
      // sent for this.
      const QString text = combo->currentText();
      combo->clear();
      for (const auto& item : items) combo->addItem(ToQString(item));
      combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    }
}

// Reads the first copy found. SetComboItems fills all copies alike, so one is enough; an unknown
// id gives an empty list.
std::vector<std::u16string> RibbonBar::GetComboItems(unsigned id) const {
  std::vector<std::u16string> items;
  for (const auto& [eid, w] : elements_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && eid == id) {
      for (int i = 0; i < combo->count(); ++i) items.push_back(FromQString(combo->itemText(i)));
      break;
    }
  return items;
}

bool RibbonBar::SelectComboText(unsigned id, std::u16string_view text) {
  bool found = false;
  for (auto& [eid, w] : elements_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && eid == id) {
      // A text that is not among the items gives -1, which clears the selection, and the method
      // then returns false. All copies are set, so they go on showing one choice.
      const int index = combo->findText(ToQString(text), Qt::MatchExactly);
      combo->setCurrentIndex(index);
      found = index >= 0;
    }
  return found;
}

// The first copy in elements_ answers, which may be the one on the quick-access row; the choice
// handler keeps the copies alike. Empty when no combo box has the id.
std::u16string RibbonBar::GetComboText(unsigned id) const {
  for (const auto& [eid, w] : elements_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && eid == id) return FromQString(combo->currentText());
  return {};
}

void RibbonBar::SetComboText(unsigned id, std::u16string_view text) {
  for (auto& [eid, w] : elements_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && eid == id) {
      // An editable box shows the text even if it is not an item, while a fixed list selects a
      // matching item or nothing.
      if (combo->isEditable()) combo->setEditText(ToQString(text));
      else combo->setCurrentIndex(combo->findText(ToQString(text), Qt::MatchExactly));
    }
}

// Gives -1 before Create, when there are no tabs yet.
int RibbonBar::GetActiveCategory() const { return tabs_ ? tabs_->currentIndex() : -1; }
void RibbonBar::SetActiveCategory(int index) {
  if (tabs_) tabs_->setCurrentIndex(index);
}

// Gives the place of the element on its tab, in the coordinates of the frame's widget. The copy on
// the quick-access row is passed over, and buttons that merely open a menu are not searched.
std::optional<Rect> RibbonBar::GetElementRect(unsigned id) const {
  for (const auto& [eid, w] : elements_) {
    if (eid != id || w->parentWidget() == quickRow_) continue;
    const QWidget* top = GetParent() != nullptr ? GetParent()->widget() : w->window();
    // Mapping needs an ancestor of the element: the frame's widget or, without a frame, the
    // element's own top-level window.
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    return Rect{at.x(), at.y(), at.x() + w->width(), at.y() + w->height()};
  }
  return std::nullopt;
}

void RibbonBar::OnIdleUpdateCmdUI() {
  // Copies of one command are asked for separately, each through its own CmdUI.
  for (auto& [id, w] : elements_) {
    int checked = 0;
    const bool enabled = QueryEnabled(id, &checked);
    w->setEnabled(enabled);
    if (auto* button = qobject_cast<QToolButton*>(w)) {
      // A button is checkable just while its command is checked; otherwise a click would leave it
      // pressed by itself. setCheckable comes first because setChecked has no effect on a button
      // that is not checkable.
      button->setCheckable(checked != 0);
      button->setChecked(checked != 0);
    }
  }
  // A button that only opens its menu has nothing to run: it stays enabled unless an update
  // handler of its id turns it off.
  Window* frame = GetParent();
  for (auto& [id, w] : menuButtons_) {
    // Passes false where QueryEnabled passes true, which is what keeps a menu button without a
    // handler enabled.
    CmdUI ui(id);
    if (frame != nullptr) ui.DoUpdate(*frame, false);
    w->setEnabled(ui.enabled());
  }
}

// --- ToolBar ---

std::optional<std::vector<unsigned>> ToolBar::LoadButtons(unsigned resourceId) {
  const std::string* block = ProgramResources().FindBlock("TOOLBAR", resourceId);
  if (!block) return std::nullopt;
  std::vector<unsigned> ids;
  std::string_view rest = *block;
  int lineNo = 0;
  while (!rest.empty()) {
    std::string cause;
    auto tokens = script::TakeLineTokens(rest, lineNo, &cause);
    if (!tokens) return std::nullopt;
    for (const Token& t : *tokens) {
      // 0 is allowed here, unlike in the ribbon: Create draws it as a separator line.
      if (t.kind == Token::Kind::Number && t.number >= 0 && t.number <= 0xFFFF) ids.push_back(unsigned(t.number));
      else if (!IsPunct(t, u',')) return std::nullopt;
    }
  }
  return ids;
}

bool ToolBar::Create(Window* frame, unsigned id, const std::vector<unsigned>& buttons,
                     const std::function<std::u16string(unsigned)>& textOf, DockSide side, bool visible) {
  if (!CreateBar(frame, side, id, visible)) return false;
  // Bars at the left and right edges stack their buttons, and their separators lie flat.
  const bool vertical = side == DockSide::Left || side == DockSide::Right;
  // Always a QBoxLayout, which the Replace methods rely on when they cast the widget's layout.
  auto* box = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, widget());
  box->setContentsMargins(2, 2, 2, 2);
  box->setSpacing(1);
  for (unsigned b : buttons) {
    if (b == 0) {
      // Separators are not entered in buttons_, so no id finds them and the idle update leaves
      // them alone.
      auto* line = new QFrame(widget());
      line->setFrameShape(vertical ? QFrame::HLine : QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      box->addWidget(line);
      line->show();
      continue;
    }
    auto* button = new QToolButton(widget());
    // textOf may be unset or have no text for an id; the button then shows the number itself, such
    // as "1234".
    const std::u16string text = textOf ? textOf(b) : std::u16string();
    button->setText(ToQString(text.empty() ? Format(u"%u", b) : text));
    // Taken from the text just set, so the tip still names the command when the button shows its
    // picture alone.
    button->setToolTip(button->text());
    button->setAutoRaise(true);
    button->setObjectName(QString::number(b));
    // A classic tool bar shows a command's picture alone, its text in the tip.
    if (const QIcon icon = CommandIcon(b); !icon.isNull()) {
      button->setIcon(icon);
      button->setIconSize(QSize(16, 16));
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    if (vertical) button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(button, &QToolButton::clicked, button, [this, b] { SendCommand(b); });
    box->addWidget(button);
    button->show();
    // The place is known by this id until a Replace method gives it another.
    buttons_.emplace_back(b, button);
  }
  // Keeps the buttons together at the start of the bar.
  box->addStretch(1);
  return true;
}

bool ToolBar::ReplaceWithCombo(unsigned buttonId, unsigned comboId, int width, const std::vector<std::u16string>& items) {
  // id and w refer to the entry itself, so the new widget takes over the same place in the list.
  // The first entry with the id is replaced and the method returns at once; false means there is
  // none.
  for (auto& [id, w] : buttons_) {
    if (id != buttonId) continue;
    auto* combo = new QComboBox(widget());
    combo->setFixedWidth(width);
    for (const auto& item : items) combo->addItem(ToQString(item));
    combo->setObjectName(QString::number(comboId));
    // The code in the high word lets the frame tell a finished choice from the focus notice below,
    // as both carry the combo box's id.
    QObject::connect(combo, &QComboBox::activated, combo, [this, comboId](int) { SendCommand(comboId, CBN_SELENDOK); });
    combo->installEventFilter(new ComboFocusFilter(combo, [this, comboId] { SendCommand(comboId, CBN_SETFOCUS); }));
    auto* box = static_cast<QBoxLayout*>(widget()->layout());
    // Inserted at the old button's position while that button is still in the layout; deleting it
    // afterwards leaves the combo box in its place.
    box->insertWidget(box->indexOf(w), combo);
    combo->show();
    delete w;
    // From here on the place answers to comboId, and buttonId finds nothing.
    id = comboId;
    w = combo;
    return true;
  }
  return false;
}

// -1 stands for both "nothing selected" and "no such combo box".
int ToolBar::GetComboSel(unsigned comboId) const {
  for (const auto& [id, w] : buttons_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && id == comboId) return combo->currentIndex();
  return -1;
}

// Sends no command, since the combo box reports only choices made by the user. An index of -1
// clears the selection.
void ToolBar::SetComboSel(unsigned comboId, int index) {
  for (const auto& [id, w] : buttons_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && id == comboId) combo->setCurrentIndex(index);
}

// The state set here lasts, because the idle update of the bar does not touch combo boxes.
void ToolBar::EnableCombo(unsigned comboId, bool enable) {
  for (const auto& [id, w] : buttons_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && id == comboId) combo->setEnabled(enable);
}

std::u16string ToolBar::GetComboText(unsigned comboId) const {
  for (const auto& [id, w] : buttons_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && id == comboId) return FromQString(combo->currentText());
  return {};
}

// An empty result means an empty list or an unknown id.
std::vector<std::u16string> ToolBar::GetComboItems(unsigned comboId) const {
  std::vector<std::u16string> items;
  for (const auto& [id, w] : buttons_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && id == comboId)
      for (int i = 0; i < combo->count(); ++i) items.push_back(FromQString(combo->itemText(i)));
  return items;
}

void ToolBar::SetComboItems(unsigned comboId, const std::vector<std::u16string>& items) {
  for (auto& [id, w] : buttons_)
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && id == comboId) {
      // Keeps clearing and refilling from being signalled as changes of the selection.
      const QSignalBlocker quiet(combo);
      const QString text = combo->currentText();
      combo->clear();
      for (const auto& item : items) combo->addItem(ToQString(item));
      // The earlier text is looked up again, as its index may differ in the new list; if it is
      // gone nothing is selected.
      combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    }
}

bool ToolBar::SelectComboText(unsigned comboId, std::u16string_view text, bool add) {
  for (auto& [id, w] : buttons_) {
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo || id != comboId) continue;
    int index = combo->findText(ToQString(text), Qt::MatchExactly);
    // With `add` a missing text is appended and becomes the last item. Without it the index stays
    // -1, so the selection is cleared and the result is false.
    if (index < 0 && add) {
      combo->addItem(ToQString(text));
      index = combo->count() - 1;
    }
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
    return index >= 0;
  }
  return false;
}

// Needed before CheckButton can have an effect on a button, since buttons start out not checkable.
void ToolBar::SetCheckable(unsigned buttonId) {
  for (auto& [id, w] : buttons_)
    if (auto* button = qobject_cast<QToolButton*>(w); button && id == buttonId) button->setCheckable(true);
}

bool ToolBar::IsButtonChecked(unsigned buttonId) const {
  for (const auto& [id, w] : buttons_)
    if (auto* button = qobject_cast<QToolButton*>(w); button && id == buttonId) return button->isChecked();
  return false;
}

// In screen coordinates, unlike RibbonBar::GetElementRect, which measures from the frame. It works
// for whatever widget has taken the place; an unknown id gives a default Rect.
Rect ToolBar::GetButtonRect(unsigned buttonId) const {
  for (const auto& [id, w] : buttons_) {
    if (id != buttonId || !w) continue;
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return {at.x(), at.y(), at.x() + w->width(), at.y() + w->height()};
  }
  return {};
}

// On a visible bar the next idle update sets the state again from the frame's answer.
void ToolBar::EnableButton(unsigned buttonId, bool enable) {
  for (auto& [id, w] : buttons_)
    if (auto* button = qobject_cast<QToolButton*>(w); button && id == buttonId) button->setEnabled(enable);
}

bool ToolBar::IsButtonEnabled(unsigned buttonId) const {
  for (const auto& [id, w] : buttons_)
    if (auto* button = qobject_cast<QToolButton*>(w); button && id == buttonId) return button->isEnabled();
  return false;
}

// Replaces the tip only; the button's text stays as it was.
void ToolBar::SetButtonTip(unsigned buttonId, std::u16string_view tip) {
  for (auto& [id, w] : buttons_)
    if (auto* button = qobject_cast<QToolButton*>(w); button && id == buttonId) button->setToolTip(ToQString(tip));
}

std::u16string ToolBar::GetButtonTip(unsigned buttonId) const {
  for (const auto& [id, w] : buttons_)
    if (auto* button = qobject_cast<QToolButton*>(w); button && id == buttonId) return button->toolTip().toStdU16String();
  return {};
}

void ToolBar::CheckButton(unsigned buttonId, bool checked) {
  for (auto& [id, w] : buttons_)
    if (auto* button = qobject_cast<QToolButton*>(w); button && id == buttonId) {
      // The program's own change is not signalled as a toggle by the user.
      const QSignalBlocker block(button);
      button->setChecked(checked);
    }
}

void ToolBar::OnIdleUpdateCmdUI() {
  // A hidden bar skips the queries; its states are brought up to date at the first idle update
  // after it is shown. Combo boxes are left to EnableCombo.
  if (!IsWindowVisible()) return;
  for (auto& [id, w] : buttons_)
    if (qobject_cast<QToolButton*>(w) || qobject_cast<QSlider*>(w) || qobject_cast<QLabel*>(w))
      w->setEnabled(QueryEnabled(id));
}

namespace {

// A tool-bar slider: its own key steps, and the end of each change told to the frame.
class ToolBarSlider : public QSlider {
 public:
  // keyStep may be empty, which leaves the keys to QSlider. `ended` is called without a test and
  // has to be set.
  ToolBarSlider(QWidget* parent, std::function<int(int)> keyStep, std::function<void()> ended)
      : QSlider(Qt::Horizontal, parent), keyStep_(std::move(keyStep)), ended_(std::move(ended)) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // The step function gets a Windows virtual-key code and returns a signed step; 0 means that
    // the key is not its own, and QSlider handles it.
    const int step = keyStep_ ? keyStep_(VirtualKeyOf(e->key())) : 0;
    if (step == 0) return QSlider::keyPressEvent(e);
    // setValue holds the result within the range, so a step past an end stops there.
    setValue(value() + step);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    QSlider::keyReleaseEvent(e);
    // A held key produces repeated releases on the way; only the real one ends the change, so the
    // frame is told once. Keys the step function does not handle report no end.
    if (!e->isAutoRepeat() && keyStep_ && keyStep_(VirtualKeyOf(e->key())) != 0) Ended();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The base class goes first, so the value is final when the frame is told.
    QSlider::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) Ended();
  }

 private:
  static int VirtualKeyOf(int key) {
    switch (key) {
      case Qt::Key_PageUp: return VK_PRIOR;
      case Qt::Key_PageDown: return VK_NEXT;
      case Qt::Key_Left: return VK_LEFT;
      case Qt::Key_Up: return VK_UP;
      case Qt::Key_Right: return VK_RIGHT;
      case Qt::Key_Down: return VK_DOWN;
      // Keys without a mapping become 0, which is still passed to the step function.
      default: return 0;
    }
  }
  void Ended() {
    ended_();
    // Takes the focus, so the arrow keys go on moving the slider after a drag with the mouse.
    setFocus();
  }
  std::function<int(int)> keyStep_;
  std::function<void()> ended_;
};

}  // namespace

bool ToolBar::ReplaceWithLabel(unsigned buttonId, unsigned labelId, int width, std::u16string_view text) {
  // Works as ReplaceWithCombo does: insert beside the old widget, delete that one, then rename the
  // entry in place.
  for (auto& [id, w] : buttons_) {
    if (id != buttonId) continue;
    auto* label = new QLabel(ToQString(text), widget());
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(width);
    label->setObjectName(QString::number(labelId));
    auto* box = static_cast<QBoxLayout*>(widget()->layout());
    box->insertWidget(box->indexOf(w), label);
    label->show();
    // Deleted only after indexOf has used it to find the position.
    delete w;
    id = labelId;
    w = label;
    return true;
  }
  return false;
}

bool ToolBar::ReplaceWithSlider(unsigned buttonId, unsigned sliderId, int width, int minimum, int maximum, int pos,
                                int page, std::function<int(int)> keyStep) {
  for (auto& [id, w] : buttons_) {
    if (id != buttonId) continue;
    // The frame hears of the slider at the end of a change and not on each value passed during a
    // drag.
    auto* slider = new ToolBarSlider(widget(), std::move(keyStep), [this, sliderId] { SendCommand(sliderId, TB_ENDTRACK); });
    // The range comes before the position, because setValue clamps to the range in force: with
    // Qt's default of 0 to 99, a position of 150 would become 99.
    slider->setRange(minimum, maximum);
    slider->setValue(pos);
    slider->setSingleStep(1);
    slider->setPageStep(page);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setFixedWidth(width);
    slider->setObjectName(QString::number(sliderId));
    auto* box = static_cast<QBoxLayout*>(widget()->layout());
    box->insertWidget(box->indexOf(w), slider);
    slider->show();
    delete w;
    id = sliderId;
    w = slider;
    return true;
  }
  return false;
}

// 0 is also the answer for an unknown id, so it does not prove that the slider exists.
int ToolBar::GetSliderPos(unsigned sliderId) const {
  for (const auto& [id, w] : buttons_)
    if (auto* slider = qobject_cast<QSlider*>(w); slider && id == sliderId) return slider->value();
  return 0;
}

void ToolBar::SetSliderPos(unsigned sliderId, int pos) {
  for (const auto& [id, w] : buttons_)
    if (auto* slider = qobject_cast<QSlider*>(w); slider && id == sliderId) {
      // Sends nothing to the frame: TB_ENDTRACK comes from the key and mouse handlers alone.
      slider->setValue(pos);
      slider->update();
    }
}

// Works on any widget in the place. For buttons, sliders and labels on a visible bar the idle
// update later decides again.
void ToolBar::EnablePlace(unsigned placeId, bool enable) {
  for (const auto& [id, w] : buttons_)
    if (id == placeId) w->setEnabled(enable);
}

// --- StatusBar ---

bool StatusBar::Create(Window* frame, unsigned id) {
  if (!CreateBar(frame, DockSide::Bottom, id, true)) return false;
  auto* box = new QHBoxLayout(widget());
  box->setContentsMargins(4, 1, 4, 1);
  box->setSpacing(6);
  // The stretch goes in first and panes are appended after it, so they gather at the right end.
  box->addStretch(1);
  return true;
}

void StatusBar::AddLabel(unsigned id, std::u16string_view text, bool visible) {
  auto* label = new QLabel(ToQString(text), widget());
  // Set before the label joins the layout, so a hidden one takes no room. ShowPane can bring it up
  // later.
  label->setVisible(visible);
  widget()->layout()->addWidget(label);
  panes_.emplace_back(id, label);
}

void StatusBar::AddEdit(unsigned id, std::u16string_view sample, int less) {
  auto* edit = new QLineEdit(widget());
  edit->setReadOnly(true);
  // The field is as wide as the sample text less the given amount, but at least 20, plus 12 for
  // the frame and margins. A sample of 90 with `less` 10 gives 92; one of 25 with `less` 10 gives
  // 32.
  const int width = QFontMetrics(edit->font()).horizontalAdvance(ToQString(sample)) - less;
  edit->setFixedWidth(std::max(width, 20) + 12);
  widget()->layout()->addWidget(edit);
  edit->show();
  panes_.emplace_back(id, edit);
}

void StatusBar::AddSlider(unsigned id, int width, int min, int max, int page, int pos, std::u16string_view label) {
  // The holder keeps the two buttons and the slider together as one item of the bar's layout.
  auto* holder = new QWidget(widget());
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  auto* minus = new QToolButton(holder);
  minus->setText("-");
  minus->setAutoRaise(true);
  auto* slider = new QSlider(Qt::Horizontal, holder);
  slider->setRange(min, max);
  slider->setPageStep(page);
  // Set before valueChanged is connected, so the starting position sends no command.
  slider->setValue(pos);
  slider->setFixedWidth(width);
  slider->setToolTip(ToQString(label));
  slider->setObjectName(QString::number(id));
  auto* plus = new QToolButton(holder);
  plus->setText("+");
  plus->setAutoRaise(true);
  row->addWidget(minus);
  row->addWidget(slider);
  row->addWidget(plus);
  // The buttons move by a whole page step, and the slider stops at its ends. The change goes
  // through valueChanged, so a click sends the same command as a drag.
  QObject::connect(minus, &QToolButton::clicked, slider, [slider] { slider->setValue(slider->value() - slider->pageStep()); });
  QObject::connect(plus, &QToolButton::clicked, slider, [slider] { slider->setValue(slider->value() + slider->pageStep()); });
  // Unlike the tool bar's slider, this one sends its command on each change of value, also during
  // a drag.
  QObject::connect(slider, &QSlider::valueChanged, slider, [this, id](int) { SendCommand(id); });
  widget()->layout()->addWidget(holder);
  holder->show();
  // The slider itself is entered and not its holder, so that the position methods find it by a
  // cast.
  panes_.emplace_back(id, slider);
}

void StatusBar::AddProgress(unsigned id, bool visible) {
  // Inserted at the front of the layout, so a second progress bar would stand left of the first.
  auto* progress = new QProgressBar(widget());
  progress->setFixedWidth(120);
  progress->setVisible(visible);
  // The progress bar belongs to the main area, left of the stretch.
  static_cast<QHBoxLayout*>(widget()->layout())->insertWidget(0, progress);
  panes_.emplace_back(id, progress);
}

// Null for an unknown id. qobject_cast passes null on, so the methods built on this do nothing or
// return their default for such an id.
QWidget* StatusBar::Pane(unsigned id) const {
  for (const auto& [pid, w] : panes_)
    if (pid == id) return w;
  return nullptr;
}

void StatusBar::SetPaneText(unsigned id, std::u16string_view text) {
  // Works for edit and label panes; sliders and progress bars have no text here and are left as
  // they are.
  QWidget* w = Pane(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(ToQString(text));
  else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(ToQString(text));
}

std::u16string StatusBar::GetPaneText(unsigned id) const {
  QWidget* w = Pane(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return FromQString(edit->text());
  if (auto* label = qobject_cast<QLabel*>(w)) return FromQString(label->text());
  return {};
}

// 0 both for a slider at 0 and for an id that is not a slider.
int StatusBar::GetSliderPos(unsigned id) const {
  auto* slider = qobject_cast<QSlider*>(Pane(id));
  return slider ? slider->value() : 0;
}

void StatusBar::SetSliderPos(unsigned id, int pos) {
  if (auto* slider = qobject_cast<QSlider*>(Pane(id))) {
    // Without the blocker, setting the position from the program would send the slider's command
    // back to the frame.
    const QSignalBlocker quiet(slider);
    slider->setValue(pos);
  }
}

void StatusBar::ShowPane(unsigned id, bool show) {
  if (QWidget* w = Pane(id)) w->setVisible(show);
}

bool StatusBar::IsPaneVisible(unsigned id) const {
  QWidget* w = Pane(id);
  // Asks whether the pane itself was hidden and not whether it is on screen, so the answer holds
  // even while the frame is not shown.
  return w && !w->isHidden();
}

// Set this before the positions, which SetProgressPos limits to the range in force.
void StatusBar::SetProgressRange(unsigned id, int minimum, int maximum) {
  if (auto* progress = qobject_cast<QProgressBar*>(Pane(id))) progress->setRange(minimum, maximum);
}

// The clamp is needed because QProgressBar ignores a value outside its range: at 0 to 100, a
// position of 130 would leave the bar where it was instead of filling it.
void StatusBar::SetProgressPos(unsigned id, int pos) {
  // Past the range stops at its end. The bar repaints only when what it shows changes, so a step
  // per line costs little.
  if (auto* progress = qobject_cast<QProgressBar*>(Pane(id)))
    progress->setValue(std::clamp(pos, progress->minimum(), progress->maximum()));
}

int StatusBar::GetProgressPos(unsigned id) const {
  auto* progress = qobject_cast<QProgressBar*>(Pane(id));
  return progress ? progress->value() : 0;
}

// 0 when there is no such progress bar, so test it before dividing by it.
int StatusBar::GetProgressMax(unsigned id) const {
  auto* progress = qobject_cast<QProgressBar*>(Pane(id));
  return progress ? progress->maximum() : 0;
}

}  // namespace plat
