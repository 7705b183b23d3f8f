#pragma once
// "Basic Configuration": the user template folder, the default font of new text, the language of
// the user interface (stored here, used from the next start) and the wizard shown at start-up.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CDefaultSetDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 112;
  static constexpr unsigned IDC_TEMPLATE_FOLDER = 1869;
  static constexpr unsigned IDC_BROWSE = 1870;
  static constexpr unsigned IDC_FONT = 1873;
  static constexpr unsigned IDC_LANGUAGE = 2273;
  static constexpr unsigned IDC_WIZARD = 2274;

  explicit CDefaultSetDlg(plat::Window* parent = nullptr);

  std::u16string m_templateFolder;
  std::u16string m_fontName;
  std::u16string m_languageName;  // selects a language by its name when set
  std::vector<unsigned> m_languageIds;
  int m_initialLanguageItem = 0;
  int m_wizardChoice = 0;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnBrowse();
  const plat::CommandMap& GetCommandMap() const override;

  int AddFontName(const std::u16string& face);
  int AddLanguageName(unsigned stringId);
  // Fills the languages the model allows; the item of the current language.
  int FillLanguages();
};
