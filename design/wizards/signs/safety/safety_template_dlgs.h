#pragma once
// The safety-sign wizard's user template dialogs: the wizards' shared open and save dialogs over
// the safety-sign store (".lsb" files, dialogs 463 and 464, setting SafetySignTemplate).

#include "design/wizards/common/user_template_open_dlg.h"
#include "design/wizards/common/user_template_save_dlg.h"

class CSafetySignTemplateOpenDlg : public CWizardTemplateOpenDlg {
 public:
  explicit CSafetySignTemplateOpenDlg(plat::Window* parent = nullptr) : CWizardTemplateOpenDlg(kSafetySignUserTemplates, parent) {}
};

class CSafetySignTemplateSaveDlg : public CWizardTemplateSaveDlg {
 public:
  explicit CSafetySignTemplateSaveDlg(plat::Window* parent = nullptr) : CWizardTemplateSaveDlg(kSafetySignUserTemplates, parent) {}
};
