/*
 * Looks up handlers in chained tables and sends commands, state updates, probes and notifications
 * to them. RouteCommand, HasCommandHandler and CmdUI::DoUpdate each wrap their request in a Route
 * and pass it to the virtual OnCmdMsg, whose base version tries just the target's own table
 * through HandleOwn.
 */
#include "platform/ui/command_target.h"

namespace plat {

const CommandMap::Entry* CommandMap::Find(EntryKind kind, unsigned id, int code) const {
  // A class's own table comes before its base's, so a derived entry hides a base entry for the
  // same id. The code must match exactly: an entry with code 0 does not answer a control's
  // non-zero code.
  for (const CommandMap* map = this; map; map = map->base_)
    for (const Entry& e : map->entries_)
      if (e.kind == kind && id >= e.first && id <= e.last && e.code == code) return &e;
  return nullptr;
}

bool CmdUI::DoUpdate(CommandTarget& target, bool disableIfNoHandler) {
  enableChanged_ = false;
  Route route{Route::Kind::Update, id_, 0, this, nullptr};
  const bool answered = target.OnCmdMsg(route);
  // The flag was cleared above, so only an Enable call made during this pass counts. A handler
  // that merely sets a check or text still leaves enabling to the probe.
  if (disableIfNoHandler && !enableChanged_) enabled_ = target.HasCommandHandler(id_);
  return answered;
}

const CommandMap& CommandTarget::GetCommandMap() const {
  static const CommandMap empty;
  return empty;
}

bool CommandTarget::HandleOwn(Route& route) {
  const CommandMap& map = GetCommandMap();
  switch (route.kind) {
    case Route::Kind::Command:
      if (const auto* e = map.Find(CommandMap::EntryKind::Command, route.id, route.code)) {
        e->call(*this, &route, 0, 0, nullptr);
        return true;
      }
      return false;
    case Route::Kind::Probe:
      // Looks the handler up without calling it, and with code 0 only, so an entry for a control's
      // non-zero code does not count.
      return map.Find(CommandMap::EntryKind::Command, route.id, 0) != nullptr;
    case Route::Kind::Update:
      if (const auto* e = map.Find(CommandMap::EntryKind::Update, route.id, 0)) {
        route.ui->ResetContinue();
        e->call(*this, &route, 0, 0, nullptr);
        // A handler that asked to continue leaves the decision to the rest of the route.
        return !route.ui->continueRouting();
      }
      return false;
    case Route::Kind::Notify:
      if (const auto* e = map.Find(CommandMap::EntryKind::Notify, route.id, route.code)) {
        e->call(*this, &route, 0, 0, nullptr);
        return true;
      }
      return false;
  }
  return false;
}

bool CommandTarget::OnCmdMsg(Route& route) { return HandleOwn(route); }

bool CommandTarget::RouteCommand(unsigned id, int code) {
  Route route{Route::Kind::Command, id, code, nullptr, nullptr};
  return OnCmdMsg(route);
}

bool CommandTarget::HasCommandHandler(unsigned id) {
  Route route{Route::Kind::Probe, id, 0, nullptr, nullptr};
  return OnCmdMsg(route);
}

}  // namespace plat
