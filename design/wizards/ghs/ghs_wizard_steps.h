#pragma once
// The GHS wizard frame's step table without its windows: which page each of the eleven steps
// shows (page kind and dialog), which steps the current template offers, where Next and Previous
// go, and which step buttons are enabled and checked.

#include <array>

#include "design/wizards/ghs/ghs_label_state.h"

struct GhsStepEntry {
  int m_nButtonId = 0;    // the step's button; 0 for step 0, which has none
  bool m_bOffered = false;  // the step has a page slot
  int m_nPageKind = 0;    // 1..11, the page factory's argument; 0 when not offered
  int m_nDialogId = 0;    // the page's dialog resource; 0 when not offered
};

class GhsWizardSteps {
 public:
  static constexpr int kStepCount = 11;

  // Configured for start mode: only step 0.
  GhsWizardSteps();

  // Step 0 always; in start mode nothing else; otherwise steps 1, 2 and 10 always and steps 3 to
  // 9 when the state has their part (the text item present, the first pictogram slot available).
  bool ConfigureSteps(bool startMode, const GhsLabelState& state);
  const GhsStepEntry& Entry(int step) const { return m_steps.at(std::size_t(step)); }
  // The first offered step after `current`, the nearest offered one before it; -1 when none.
  int NextStep(int current) const;
  int PreviousStep(int current) const;
  // A step button is enabled when its step is offered; outside start mode, while the state names
  // no valid template, only the button of step 1 is.
  bool IsButtonEnabled(int step, bool startMode, const GhsLabelState& state) const;
  // The buttons of the steps up to the current one are checked.
  static bool IsButtonChecked(int step, int current) { return step >= 1 && step <= current; }

 private:
  std::array<GhsStepEntry, kStepCount> m_steps{};
};
