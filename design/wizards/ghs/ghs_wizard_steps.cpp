// The GHS wizard's step table and its navigation.
#include "design/wizards/ghs/ghs_wizard_steps.h"

#include <algorithm>

namespace {

// Per step: button, page kind, dialog.
struct StepRow {
  int button, kind, dialog;
};
constexpr std::array<StepRow, GhsWizardSteps::kStepCount> kSteps{{
    {0, 1, 551},      // start
    {6000, 2, 552},   // template search
    {6001, 3, 553},   // label size
    {6002, 4, 554},   // substance name
    {6003, 5, 555},   // pictograms
    {6004, 6, 556},   // signal word
    {6005, 7, 557},   // hazard statements
    {6006, 8, 558},   // precautionary statements
    {6007, 9, 559},   // supplier information
    {6008, 10, 560},  // product identifier
    {6009, 11, 561},  // preview, save and insert
}};

// Whether the template has the part that step 3..9 edits.
bool HasPart(int step, const GhsLabelState& s) {
  switch (step) {
    case 3: return s.m_substanceName.m_present != 0;
    case 4: return s.m_pictograms[0].m_available != 0;
    case 5: return s.m_signalWord.m_present != 0;
    case 6: return s.m_hazardStatements.m_present != 0;
    case 7: return s.m_precautionaryStatements.m_present != 0;
    case 8: return s.m_supplierInformation.m_present != 0;
    case 9: return s.m_productIdentifier.m_present != 0;
    default: return true;
  }
}

}  // namespace

GhsWizardSteps::GhsWizardSteps() { ConfigureSteps(true, GhsLabelState()); }

bool GhsWizardSteps::ConfigureSteps(bool startMode, const GhsLabelState& state) {
  for (int step = 0; step < kStepCount; ++step) {
    const StepRow& row = kSteps[std::size_t(step)];
    const bool offered = step == 0 || (!startMode && HasPart(step, state));
    m_steps[std::size_t(step)] = {row.button, offered, offered ? row.kind : 0, offered ? row.dialog : 0};
  }
  return true;
}

int GhsWizardSteps::NextStep(int current) const {
  for (int step = current + 1; step < kStepCount; ++step)
    if (step >= 0 && m_steps[std::size_t(step)].m_bOffered) return step;
  return -1;
}

int GhsWizardSteps::PreviousStep(int current) const {
  for (int step = std::min(current, kStepCount) - 1; step >= 0; --step)
    if (m_steps[std::size_t(step)].m_bOffered) return step;
  return -1;
}

bool GhsWizardSteps::IsButtonEnabled(int step, bool startMode, const GhsLabelState& state) const {
  if (step < 1 || step >= kStepCount || !m_steps[std::size_t(step)].m_bOffered) return false;
  return startMode || state.IsValid() || step == 1;
}
