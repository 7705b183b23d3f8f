#pragma once
// The label wizards as the wizard commands run them. Each wizard's own module hands the program
// a maker; without one the command goes on as for a wizard whose window cannot be made.

#include <functional>
#include <memory>

class CTavikDoc;

class CLabelWizard {
 public:
  virtual ~CLabelWizard() = default;
  // Hands over the document the wizard builds its label in; false when it refuses it.
  virtual bool SetResultDocument(CTavikDoc* /*doc*/) { return true; }
  // Runs modally over the main window; IDOK when the label was made. A wizard may throw
  // std::runtime_error with a text for the user.
  virtual int DoModal() = 0;
};

struct LabelWizards {
  using Maker = std::function<std::unique_ptr<CLabelWizard>()>;
  Maker ghs, safetySign, board, wireCable;
};
