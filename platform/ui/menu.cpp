/*
 * Builds a tree of menu items from resource text, keeps their state by command id, and shows the
 * tree as a pop-up menu. Parsing yields nested menus in which each parent item owns its submenu,
 * and lookups and updates by id walk down through them. Showing a menu first asks the owner's
 * route for the state of the items, then either lets an installed hook choose or builds a
 * temporary Qt menu from the tree. The Qt widgets are a snapshot: later changes to the items do
 * not reach a menu already built. The hook is shared by the whole process.
 */
#include "platform/ui/menu.h"

#include <algorithm>

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/script_tokens.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

using script::Token;

// An empty function means that no hook is installed and real menus are shown. The static local is
// created on first use, so it is ready whenever a caller needs it.
PopupMenuHook& Hook() {
  static PopupMenuHook hook;
  return hook;
}

}  // namespace

// The stack holds the chain of open menus, the root at the bottom, and each new item goes to the
// menu on top. Any error returns null and drops the partly built tree, with the line number put
// before the cause.
std::unique_ptr<Menu> Menu::Parse(std::string_view block, std::string* error) {
  auto root = std::make_unique<Menu>();
  std::vector<Menu*> stack{root.get()};
  int lineNo = 0;
  std::string cause;
  auto fail = [&](const std::string& why) -> std::unique_ptr<Menu> {
    if (error) *error = "menu line " + std::to_string(lineNo) + ": " + why;
    return nullptr;
  };
  while (!block.empty()) {
    auto tokens = script::TakeLineTokens(block, lineNo, &cause);
    if (!tokens) return fail(cause);
    const auto& t = *tokens;
    if (t.empty()) continue;
    // A brace with more tokens after it does not match here and fails below, as it is not a word.
    if (t[0].kind == Token::Kind::Punct && t[0].text == u"}" && t.size() == 1) {
      if (stack.size() == 1) return fail("} without its POPUP");
      stack.pop_back();
      continue;
    }
    if (t[0].kind != Token::Kind::Word) return fail("a line is MENUITEM, POPUP or }");
    const std::string word = ToUtf8(t[0].text);
    Item item;
    std::size_t i = 1;
    if (word == "MENUITEM" && t.size() == 2 && t[1].text == u"SEPARATOR") {
      item.flags = MF_SEPARATOR;
      stack.back()->items_.push_back(std::move(item));
      continue;
    }
    if (word != "MENUITEM" && word != "POPUP") return fail("unknown statement " + word);
    if (i >= t.size() || t[i].kind != Token::Kind::Text) return fail(word + " starts with its text");
    item.text = t[i++].text;
    if (word == "MENUITEM") {
      // For "&Copy", 57634 the comma is token 2 and the number token 3. The size test comes first
      // because both are read, and options then start at token 4. Zero is refused because it
      // stands for "nothing chosen" when a menu is tracked.
      if (i + 1 >= t.size() || t[i].text != u"," || t[i + 1].kind != Token::Kind::Number || t[i + 1].number <= 0 || t[i + 1].number > 0xFFFF)
        return fail("MENUITEM takes its text and a command id from 1 to 65535");
      item.id = unsigned(t[i + 1].number);
      i += 2;
    }
    bool opens = false;
    for (; i < t.size(); ++i) {
      if (t[i].text == u"," || t[i].text == u"|") continue;
      // The brace counts as opening only as the last token; anywhere else it is reported as an
      // unknown option.
      if (t[i].text == u"{" && word == "POPUP" && i + 1 == t.size()) {
        opens = true;
        continue;
      }
      const std::string option = ToUtf8(t[i].text);
      if (option == "GRAYED") item.flags |= MF_GRAYED;
      else if (option == "DISABLED") item.flags |= MF_DISABLED;
      else if (option == "CHECKED") item.flags |= MF_CHECKED;
      else return fail("unknown option " + option);
    }
    if (word == "POPUP") {
      if (!opens) return fail("POPUP ends its line with {");
      item.flags |= MF_POPUP;
      item.popup = std::make_unique<Menu>();
      // The pointer is taken before the item is moved away. It stays good when items_ grows,
      // because the submenu lives on the heap and only its owner moves.
      Menu* child = item.popup.get();
      stack.back()->items_.push_back(std::move(item));
      stack.push_back(child);
    } else {
      stack.back()->items_.push_back(std::move(item));
    }
  }
  if (stack.size() != 1) return fail("a POPUP is not closed with }");
  return root;
}

std::unique_ptr<Menu> Menu::Load(unsigned id, std::string* error) {
  const std::string* block = ProgramResources().FindBlock("MENU", id);
  if (!block) {
    if (error) *error = "no MENU " + std::to_string(id) + " in the resources";
    return nullptr;
  }
  return Parse(*block, error);
}

int Menu::GetMenuItemID(int position) const {
  if (position < 0 || position >= int(items_.size())) return -1;
  const Item& item = items_[position];
  if (item.popup) return -1;
  return int(item.id);
}

Menu* Menu::GetSubMenu(int position) const {
  if (position < 0 || position >= int(items_.size())) return nullptr;
  return items_[position].popup.get();
}

std::u16string Menu::GetMenuString(int position) const {
  if (position < 0 || position >= int(items_.size())) return {};
  return items_[position].text;
}

// MF_POPUP is masked out because the item gets no submenu, and the flag would claim one.
void Menu::AppendMenu(unsigned flags, unsigned id, std::u16string_view text) {
  Item item;
  item.flags = flags & ~MF_POPUP;
  item.id = id;
  item.text = text;
  items_.push_back(std::move(item));
}

void Menu::InsertMenu(int position, unsigned flags, unsigned id, std::u16string_view text) {
  Item item;
  item.flags = flags & ~MF_POPUP;
  item.id = id;
  item.text = text;
  // A negative position also appends: with three items, -1 and 7 both add a fourth at the end.
  const auto at = position < 0 || std::size_t(position) >= items_.size() ? items_.end() : items_.begin() + position;
  items_.insert(at, std::move(item));
}

bool Menu::DeleteMenu(unsigned idOrPosition, unsigned flags) {
  if (flags & MF_BYPOSITION) {
    if (idOrPosition >= items_.size()) return false;
    items_.erase(items_.begin() + idOrPosition);
    return true;
  }
  // Separators and pop-ups are skipped because their id is normally 0 and would match a search for
  // 0.
  const auto at = std::find_if(items_.begin(), items_.end(), [idOrPosition](const Item& item) {
    return !item.popup && !(item.flags & MF_SEPARATOR) && item.id == idOrPosition;
  });
  if (at == items_.end()) return false;
  items_.erase(at);
  return true;
}

// Searches depth first in item order, so the first of several items with the same id wins. The
// pointer is good until the menu holding the item gains or loses items.
Menu::Item* Menu::FindItem(unsigned id) {
  for (Item& item : items_) {
    if (item.popup) {
      if (Item* found = item.popup->FindItem(id)) return found;
    } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

const Menu::Item* Menu::FindItem(unsigned id) const { return const_cast<Menu*>(this)->FindItem(id); }

int Menu::EnableMenuItem(unsigned id, unsigned flags) {
  Item* item = FindItem(id);
  if (!item) return -1;
  const int old = int(item->flags & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together, so flags without either of them enable the item. A return of
  // 0 means it was enabled before.
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

int Menu::CheckMenuItem(unsigned id, unsigned flags) {
  Item* item = FindItem(id);
  if (!item) return -1;
  const int old = int(item->flags & MF_CHECKED);
  item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  item->radio = false;
  return old;
}

int Menu::GetMenuState(unsigned id) const {
  const Item* item = FindItem(id);
  return item ? int(item->flags) : -1;
}

void Menu::UpdateCommandUI(CommandTarget& target) {
  for (Item& item : items_) {
    if (item.popup) {
      item.popup->UpdateCommandUI(target);
      continue;
    }
    if (item.flags & MF_SEPARATOR) continue;
    CmdUI ui(item.id);
    ui.DoUpdate(target, true);
    // A disabled command comes back as MF_GRAYED, even if it was MF_DISABLED before. Flags outside
    // these three are kept.
    item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED | MF_CHECKED)) | (ui.enabled() ? 0 : MF_GRAYED) |
                 (ui.checked() ? MF_CHECKED : 0);
    item.radio = ui.radio();
    if (ui.text()) item.text = *ui.text();
  }
}

QMenu* Menu::BuildWidget(QWidget* parent, const std::function<void(unsigned)>& chosen) const {
  auto* menu = new QMenu(parent);
  Populate(menu, chosen);
  return menu;
}

void Menu::Populate(QMenu* menu, const std::function<void(unsigned)>& chosen) const {
  menu->clear();
  for (const Item& item : items_) {
    if (item.flags & MF_SEPARATOR) {
      menu->addSeparator();
    } else if (item.popup) {
      QMenu* sub = item.popup->BuildWidget(menu, chosen);
      sub->setTitle(ToQString(item.text));
      menu->addMenu(sub);
    } else {
      // The key after the tab is only shown (the menu lays it out in its key column): keys are
      // bound by the window's key table, and a second binding of one key would silence both.
      QAction* a = menu->addAction(ToQString(item.text));
      a->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      // Qt ignores setChecked on an action that is not checkable, so this must come first.
      a->setCheckable(item.flags & MF_CHECKED);
      a->setChecked(item.flags & MF_CHECKED);
      const unsigned id = item.id;
      a->setData(id);
      // The callback and id are copied into the connection, since the loop's variables are gone
      // when the user chooses.
      QObject::connect(a, &QAction::triggered, menu, [chosen, id] { chosen(id); });
    }
  }
}

unsigned Menu::TrackPopupMenu(unsigned flags, Point screen, Window* owner) {
  if (owner) UpdateCommandUI(*owner);
  // Stored before the menu is shown, so a hook can already read it through TrackedAt.
  trackedAt_ = screen;
  unsigned id = 0;
  if (Hook()) {
    id = Hook()(*this);
    // A hook gets no further than a user could: choosing a greyed or disabled item counts as
    // choosing nothing. An id that the menu lacks passes through unchanged.
    if (id && FindItem(id) && (FindItem(id)->flags & (MF_GRAYED | MF_DISABLED))) id = 0;
  } else {
    std::unique_ptr<QMenu> menu(BuildWidget(owner ? owner->widget() : nullptr, [&id](unsigned chosen) { id = chosen; }));
    // Blocks until the menu closes, which is why the callback may write to the local id by
    // reference.
    menu->exec(QPoint(screen.x, screen.y));
  }
  if (flags & TPM_RETURNCMD) return id;
  if (id && owner) owner->PostMessage(WM_COMMAND, id, 0);
  return id != 0;
}

// The old hook is moved out before the new one takes its place, so scopes can nest; they must end
// in reverse order for each to restore the right one.
ScopedPopupMenuHook::ScopedPopupMenuHook(PopupMenuHook hook) : previous_(std::move(Hook())) { Hook() = std::move(hook); }
ScopedPopupMenuHook::~ScopedPopupMenuHook() { Hook() = std::move(previous_); }

}  // namespace plat
