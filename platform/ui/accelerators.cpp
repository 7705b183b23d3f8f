/*
 * Reads a key table from the program's resources and turns each entry into a Qt shortcut on the
 * window's widget. InstallAccelerators loads the whole table first, so a malformed line is refused
 * before any shortcut is made.
 */
#include "platform/ui/accelerators.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "platform/system/resources.h"
#include "platform/ui/command_target.h"
#include "platform/ui/script_tokens.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace plat {

std::optional<std::vector<std::pair<std::u16string, unsigned>>> LoadAcceleratorTable(unsigned resourceId) {
  const std::string* block = ProgramResources().FindBlock("ACCELERATORS", resourceId);
  if (!block) return std::nullopt;
  std::vector<std::pair<std::u16string, unsigned>> keys;
  std::string_view rest = *block;
  int lineNo = 0;
  while (!rest.empty()) {
    auto tokens = script::TakeLineTokens(rest, lineNo, nullptr);
    if (!tokens) return std::nullopt;
    if (tokens->empty()) continue;
    using Kind = script::Token::Kind;
    const auto& t = *tokens;
    // A line must be exactly text, comma, number: "Ctrl+Z", 57643 passes, while a command of 0 or
    // 65536 rejects the whole table.
    if (t.size() != 3 || t[0].kind != Kind::Text || t[1].kind != Kind::Punct || t[1].text != u"," ||
        t[2].kind != Kind::Number || t[2].number <= 0 || t[2].number > 0xFFFF)
      return std::nullopt;
    keys.emplace_back(t[0].text, unsigned(t[2].number));
  }
  return keys;
}

bool InstallAccelerators(Window& window, unsigned resourceId) {
  const auto keys = LoadAcceleratorTable(resourceId);
  if (!keys || window.widget() == nullptr) return false;
  EnsureUiRuntime();
  for (const auto& [text, command] : *keys) {
    const QKeySequence sequence = QKeySequence::fromString(ToQString(text), QKeySequence::PortableText);
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown) return false;
    // The widget owns the shortcut, and the connection ends with the shortcut, so the captured
    // window pointer is used only while that widget lives.
    auto* shortcut = new QShortcut(sequence, window.widget());
    shortcut->setContext(Qt::WindowShortcut);
    const unsigned id = command;
    Window* target = &window;
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [target, id] {
      // The update rule is asked at each key press, so the key follows the command's present state
      // and not the one at installation.
      CmdUI ui(id);
      ui.DoUpdate(*target, true);
      if (ui.enabled()) target->SendMessage(WM_COMMAND, id);
    });
  }
  return true;
}

}  // namespace plat
