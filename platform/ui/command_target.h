#pragma once
// Command routing by id in place of message maps. A class lists its handlers in one table
// (CommandMap) that chains to its base class's table; a command travels along the route its
// owner builds (view -> document -> frame -> application) until a table answers it.
//
//   const plat::CommandMap& CMyView::GetCommandMap() const {
//     static const plat::CommandMap map(&plat::View::GetCommandMap(), {
//         plat::on::Command(ID_EDIT_COPY, &CMyView::OnEditCopy),
//         plat::on::Update(ID_EDIT_COPY, &CMyView::OnUpdateEditCopy),
//     });
//     return map;
//   }

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class CommandTarget;

// The state an update handler gives a command's menu item, button or ribbon element.
class CmdUI {
 public:
  explicit CmdUI(unsigned id) : id_(id) {}

  unsigned id() const { return id_; }
  void Enable(bool on = true) { enabled_ = on; enableChanged_ = true; }
  // 0 unchecked, 1 checked, 2 indeterminate.
  void SetCheck(int state = 1) { check_ = state; radio_ = false; }
  void SetRadio(bool on = true) { radio_ = on; check_ = on ? 1 : 0; }
  void SetText(std::u16string_view text) { text_ = std::u16string(text); }
  // An update handler that wants the next target on the route to decide as well.
  void ContinueRouting() { continueRouting_ = true; }

  bool enabled() const { return enabled_; }
  int checked() const { return check_; }
  bool radio() const { return radio_; }
  const std::optional<std::u16string>& text() const { return text_; }

  // Asks `target` (and its route) for the state. Without an update handler that sets the enabled
  // state, the command is enabled exactly when a command handler exists on the route, when
  // `disableIfNoHandler` is set. True when an update handler answered.
  bool DoUpdate(CommandTarget& target, bool disableIfNoHandler = true);

  // Used by the routing.
  bool continueRouting() const { return continueRouting_; }
  void ResetContinue() { continueRouting_ = false; }

 private:
  unsigned id_;
  bool enabled_ = true;
  bool enableChanged_ = false;
  int check_ = 0;
  bool radio_ = false;
  bool continueRouting_ = false;
  std::optional<std::u16string> text_;
};

// A notification from a control to its dialog or parent: the control's id and code, and the
// values the code carries. An up-down control's delta-position notification fills `pos` and
// `delta`; a slider's fills `scrollCode` and `pos`; list notifications fill `item`. A handler
// sets `result` (non-zero refuses an up-down change).
struct Notification {
  unsigned id = 0;
  int code = 0;
  int pos = 0;
  int delta = 0;
  int item = -1;
  int subItem = 0;
  int scrollCode = 0;
  std::intptr_t result = 0;
};

// What travels along a route.
struct Route {
  enum class Kind { Command, Update, Probe, Notify };
  Kind kind = Kind::Command;
  unsigned id = 0;
  int code = 0;  // control code of a command (0 for menus, buttons and accelerators)
  CmdUI* ui = nullptr;
  Notification* note = nullptr;
};

class CommandMap {
 public:
  enum class EntryKind { Command, Update, Notify, Message };
  struct Entry {
    EntryKind kind;
    unsigned first;
    unsigned last;
    int code;
    // Calls the handler on the target (a T of the table's class); a message handler's result
    // comes back in `result`.
    std::function<void(CommandTarget&, const Route*, std::uintptr_t, std::intptr_t, std::intptr_t* result)> call;
  };

  CommandMap() = default;
  CommandMap(const CommandMap* base, std::initializer_list<Entry> entries) : base_(base), entries_(entries) {}
  // A table whose entries are built by the caller (one entry per id of a list).
  CommandMap(const CommandMap* base, std::vector<Entry> entries) : base_(base), entries_(std::move(entries)) {}

  // The first matching entry of this table, then of the base tables.
  const Entry* Find(EntryKind kind, unsigned id, int code) const;

 private:
  const CommandMap* base_ = nullptr;
  std::vector<Entry> entries_;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  // The route of this target: its own table, then whatever it forwards to. True when handled.
  virtual bool OnCmdMsg(Route& route);
  // Only this target's table.
  bool HandleOwn(Route& route);
  virtual const CommandMap& GetCommandMap() const;

  // Runs the command along the route; false when nothing handled it.
  bool RouteCommand(unsigned id, int code = 0);
  // True when a command handler for `id` exists on the route.
  bool HasCommandHandler(unsigned id);
  // Fills `ui` along the route (see CmdUI::DoUpdate).
  bool UpdateCommand(CmdUI& ui, bool disableIfNoHandler = true) { return ui.DoUpdate(*this, disableIfNoHandler); }
};

// --- table entries: plat::on::Command(ID, &C::OnX) ... ---
namespace on {

template <class T>
CommandMap::Entry Command(unsigned id, void (T::*f)()) {
  return {CommandMap::EntryKind::Command, id, id, 0,
          [f](CommandTarget& t, const Route*, std::uintptr_t, std::intptr_t, std::intptr_t*) { (static_cast<T&>(t).*f)(); }};
}
template <class T>
CommandMap::Entry CommandRange(unsigned first, unsigned last, void (T::*f)(unsigned)) {
  return {CommandMap::EntryKind::Command, first, last, 0,
          [f](CommandTarget& t, const Route* r, std::uintptr_t, std::intptr_t, std::intptr_t*) { (static_cast<T&>(t).*f)(r->id); }};
}
template <class T>
CommandMap::Entry Update(unsigned id, void (T::*f)(CmdUI&)) {
  return {CommandMap::EntryKind::Update, id, id, 0,
          [f](CommandTarget& t, const Route* r, std::uintptr_t, std::intptr_t, std::intptr_t*) { (static_cast<T&>(t).*f)(*r->ui); }};
}
template <class T>
CommandMap::Entry UpdateRange(unsigned first, unsigned last, void (T::*f)(CmdUI&)) {
  return {CommandMap::EntryKind::Update, first, last, 0,
          [f](CommandTarget& t, const Route* r, std::uintptr_t, std::intptr_t, std::intptr_t*) { (static_cast<T&>(t).*f)(*r->ui); }};
}
// A control's command-type notification (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, STN_CLICKED ...).
template <class T>
CommandMap::Entry Control(unsigned id, int code, void (T::*f)()) {
  return {CommandMap::EntryKind::Command, id, id, code,
          [f](CommandTarget& t, const Route*, std::uintptr_t, std::intptr_t, std::intptr_t*) { (static_cast<T&>(t).*f)(); }};
}
// The same notification of a range of controls; the handler gets the control's id.
template <class T>
CommandMap::Entry ControlRange(unsigned first, unsigned last, int code, void (T::*f)(unsigned)) {
  return {CommandMap::EntryKind::Command, first, last, code,
          [f](CommandTarget& t, const Route* r, std::uintptr_t, std::intptr_t, std::intptr_t*) { (static_cast<T&>(t).*f)(r->id); }};
}
// A common control's notification with its values (UDN_DELTAPOS, NM_DBLCLK, LVN_ITEMCHANGED ...).
template <class T>
CommandMap::Entry Notify(unsigned id, int code, void (T::*f)(Notification&)) {
  return {CommandMap::EntryKind::Notify, id, id, code,
          [f](CommandTarget& t, const Route* r, std::uintptr_t, std::intptr_t, std::intptr_t*) { (static_cast<T&>(t).*f)(*r->note); }};
}
// A window message (private messages WM_USER + n, WM_APP + n, or any other number).
template <class T>
CommandMap::Entry Message(unsigned message, std::intptr_t (T::*f)(std::uintptr_t, std::intptr_t)) {
  return {CommandMap::EntryKind::Message, message, message, 0,
          [f](CommandTarget& t, const Route*, std::uintptr_t w, std::intptr_t l, std::intptr_t* result) {
            *result = (static_cast<T&>(t).*f)(w, l);
          }};
}

}  // namespace on

}  // namespace plat
