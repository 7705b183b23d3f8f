/*
 * Configures a GhsWizardSteps from a label state and checks which steps it then offers, how Next
 * and Previous walk over them, and when their buttons are enabled or checked. Each case starts
 * from FullState, takes parts away and hands the state to ConfigureSteps, whose first argument
 * turns start mode on. The queries afterwards answer from that last configuration, so the order is
 * state first, then ConfigureSteps, then the checks.
 */
#include "design/wizards/ghs/ghs_wizard_steps.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"

namespace {

using ghs_test::GhsTest;

class GhsWizardStepsTest : public GhsTest {
 protected:
  // A state naming a valid template with every part, which a case then takes apart.
  static GhsLabelState FullState() {
    GhsLabelState s;
    s.ResetWithFolder(u"/templates");
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only stand in a function
    // returning void; a name that fails to parse is reported, yet the state is still returned.
    EXPECT_TRUE(s.m_templateName.SetFromFileName(u"A[GHS]x_[P]1_[W]1_[S]1_[R]1_[END].lgb", u"/templates") > 0);
    for (GhsTextItem* i : {&s.m_substanceName, &s.m_signalWord, &s.m_hazardStatements, &s.m_precautionaryStatements,
                           &s.m_supplierInformation, &s.m_productIdentifier})
      i->m_present = 1;
    // One available slot is enough for the pictogram step, provided it is this first one.
    s.m_pictograms[0].m_available = 1;
    return s;
  }
  static std::vector<int> Offered(const GhsWizardSteps& steps) {
    std::vector<int> offered;
    for (int n = 0; n < GhsWizardSteps::kStepCount; ++n)
      if (steps.Entry(n).m_bOffered) offered.push_back(n);
    return offered;
  }
};

// Together the cases tie each part to its step: substance name 3, pictograms 4, signal word 5, the
// two statements 6 and 7, supplier and identifier 8 and 9. Steps 0, 1, 2 and 10 stay in every
// configured list.
TEST_F(GhsWizardStepsTest, TheTemplatesPartsDecideTheStepsOffered) {
  struct Case {
    const char* what;
    void (*change)(GhsLabelState&);
    std::vector<int> offered;
  } cases[] = {
      {"every part", [](GhsLabelState&) {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"no signal word", [](GhsLabelState& s) { s.m_signalWord.m_present = 0; }, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}},
      {"no supplier, no identifier",
       [](GhsLabelState& s) { s.m_supplierInformation.m_present = s.m_productIdentifier.m_present = 0; },
       {0, 1, 2, 3, 4, 5, 6, 7, 10}},
      // Only the first slot counts: a template with pictograms has slot 1.
      {"pictograms from slot 2 only",
       [](GhsLabelState& s) {
         s.m_pictograms[0].m_available = 0;
         s.m_pictograms[1].m_available = 1;
       },
       {0, 1, 2, 3, 5, 6, 7, 8, 9, 10}},
      {"no name, no statements",
       [](GhsLabelState& s) {
         s.m_substanceName.m_present = s.m_hazardStatements.m_present = s.m_precautionaryStatements.m_present = 0;
       },
       {0, 1, 2, 4, 5, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GhsLabelState s = FullState();
    c.change(s);
    GhsWizardSteps steps;
    // Checked before ConfigureSteps is called, so a new object must already behave as in start
    // mode.
    EXPECT_EQ(Offered(steps), std::vector<int>{0}) << "start mode offers the start page only";
    ASSERT_TRUE(steps.ConfigureSteps(false, s));
    EXPECT_EQ(Offered(steps), c.offered);
    for (int n = 0; n < GhsWizardSteps::kStepCount; ++n) {
      const GhsStepEntry& e = steps.Entry(n);
      // Button ids run from 6000 for step 1 to 6009 for step 10 and stay set for steps not
      // offered, while page kind and dialog id drop to 0. The kind is n + 1, so step 0 has kind 1
      // and 0 is left to mean not offered.
      EXPECT_EQ(e.m_nButtonId, n == 0 ? 0 : 5999 + n);
      EXPECT_EQ(e.m_nPageKind, e.m_bOffered ? n + 1 : 0);
      EXPECT_EQ(e.m_nDialogId, e.m_bOffered ? 551 + n : 0);
    }
    // Going back to start mode on the same object must withdraw the steps offered a moment ago.
    ASSERT_TRUE(steps.ConfigureSteps(true, s));
    EXPECT_EQ(Offered(steps), std::vector<int>{0});
  }
}

TEST_F(GhsWizardStepsTest, NextAndPreviousSkipTheStepsNotOffered) {
  GhsLabelState s = FullState();
  s.m_pictograms[0].m_available = 0;
  s.m_signalWord.m_present = 0;
  s.m_supplierInformation.m_present = 0;
  GhsWizardSteps steps;
  steps.ConfigureSteps(false, s);
  // Steps 4, 5 and 8 are missing here, so Next goes from 3 to 6 and from 7 to 9, and Previous
  // takes the same jumps back. -1 marks either end.
  const struct {
    int current, next, previous;
  } cases[] = {{0, 1, -1}, {1, 2, 0}, {3, 6, 2}, {6, 7, 3}, {7, 9, 6}, {9, 10, 7}, {10, -1, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    EXPECT_EQ(steps.NextStep(c.current), c.next);
    EXPECT_EQ(steps.PreviousStep(c.current), c.previous);
  }
  steps.ConfigureSteps(true, s);
  EXPECT_EQ(steps.NextStep(0), -1);
}

TEST_F(GhsWizardStepsTest, ButtonsFollowTheStepsAndTheTemplate) {
  const GhsLabelState valid = FullState();
  GhsLabelState none = valid;
  none.ResetWithFolder(u"/templates");
  GhsWizardSteps steps;
  steps.ConfigureSteps(false, valid);
  for (int n = 1; n < GhsWizardSteps::kStepCount; ++n) {
    SCOPED_TRACE(n);
    // The steps stay configured for the valid template throughout; the state passed in decides
    // here, so losing the template closes the buttons without a new ConfigureSteps.
    EXPECT_TRUE(steps.IsButtonEnabled(n, false, valid));
    // Without a template only the search is open to the user.
    EXPECT_EQ(steps.IsButtonEnabled(n, false, none), n == 1);
    // Buttons are checked up to and including the given step: with 4, buttons 1 to 4 are on and 5
    // to 10 off.
    EXPECT_EQ(GhsWizardSteps::IsButtonChecked(n, 4), n <= 4);
  }
  EXPECT_FALSE(steps.IsButtonEnabled(0, false, valid)) << "step 0 has no button";
  steps.ConfigureSteps(true, valid);
  EXPECT_FALSE(steps.IsButtonEnabled(1, true, valid));
}

}  // namespace
