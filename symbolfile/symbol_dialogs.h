#pragma once
// The library's dialogs: hard disk or memory card, the symbol browser "Select Symbol", the
// "Save Symbol" dialog with its group and symbol lists, and "Create Folder".

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "symbolfile/symbol_data.h"

namespace tvsymbolrw {

// The question hard disk (0) or memory card (1), asked before reading or saving.
class SourceChoiceDialog : public plat::Dialog {
 public:
  static constexpr unsigned IDC_HARD_DISK = 1005;
  static constexpr unsigned IDC_CARD = 1006;
  SourceChoiceDialog(unsigned templateId, plat::Window* parent) : plat::Dialog(templateId, parent) {}
  int m_source = 0;
  bool OnInitDialog() override;
  void OnOK() override;
};

class CSymbolRead1 : public SourceChoiceDialog {
 public:
  static constexpr unsigned IDD = 1008;
  explicit CSymbolRead1(plat::Window* parent = nullptr) : SourceChoiceDialog(IDD, parent) {}
};

class CSymbolSave1 : public SourceChoiceDialog {
 public:
  static constexpr unsigned IDD = 131;
  explicit CSymbolSave1(plat::Window* parent = nullptr) : SourceChoiceDialog(IDD, parent) {}
};

// The group list (sub-folders of the base folder, or the card root alone) and the symbol list of
// the chosen group, which the browser and the save dialog fill alike.
class SymbolLists {
 public:
  SymbolLists(plat::Dialog& dialog, unsigned groupId, unsigned listId) : dialog_(dialog), groupId_(groupId), listId_(listId) {}

  bool m_card = false;
  std::u16string m_base;
  std::u16string m_groupFolder;  // base, group and a separator; the card root on the card
  std::vector<std::u16string> m_fileNames;

  void AddNameColumn();
  void FillGroupList(const std::u16string* select = nullptr);
  void FillSymbolList();
  plat::ComboBox* Groups() const;
  plat::ListView* Symbols() const;
  std::u16string GroupText() const;  // the chosen group's text, empty when none
  // The group folder of the chosen group: base + separator + group + separator.
  std::u16string GroupFolder() const;

 private:
  plat::Dialog& dialog_;
  unsigned groupId_;
  unsigned listId_;
};

class CFolderMake : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 1003;
  static constexpr unsigned IDC_NAME = 1006;
  explicit CFolderMake(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}
  std::u16string m_path;  // in: the parent folder; out after OK: the new folder
  void OnOK() override;
};

class CSymbolSave2 : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 132;
  static constexpr unsigned IDC_GROUP_LABEL = 1007;
  static constexpr unsigned IDC_GROUPS = 1005;
  static constexpr unsigned IDC_NEW_GROUP = 1026;
  static constexpr unsigned IDC_NAME = 1010;
  static constexpr unsigned IDC_SYMBOLS = 1012;
  explicit CSymbolSave2(plat::Window* parent = nullptr);

  SymbolLists m_lists;
  std::u16string m_fileName;      // out: the name to save under
  std::u16string m_selectedFile;  // the list's selected item + ".pcf"
  bool m_listPick = false;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnGroupChosen();
  void OnListClick(plat::Notification& note);
  void OnListDoubleClick(plat::Notification& note);
  void OnListSelection(plat::Notification& note);
  void OnNameTyped();
  void OnNewGroup();
  const plat::CommandMap& GetCommandMap() const override;
};

class CTvSymbolRead : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 1000;
  static constexpr unsigned IDC_DELETE_SYMBOL = 3;
  static constexpr unsigned IDC_DELETE_GROUP = 4;
  static constexpr unsigned IDC_FILE = 1001;
  static constexpr unsigned IDC_PREVIEW = 1003;
  static constexpr unsigned IDC_SYMBOLS = 1004;
  static constexpr unsigned IDC_GROUPS = 1005;
  static constexpr unsigned IDC_GROUP_LABEL = 1009;
  explicit CTvSymbolRead(plat::Window* parent = nullptr);
  ~CTvSymbolRead() override;

  SymbolLists m_lists;
  std::u16string m_fileName;  // out: the chosen file
  std::u16string m_folder;    // in: the base folder; out: the chosen group and a separator
  std::u16string m_selectedFile;
  bool m_reloadPreview = false;
  TAG_SymbolData m_preview;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void FillSymbolList();
  void OnGroupChosen();
  void OnListSelection(plat::Notification& note);
  void OnListDoubleClick(plat::Notification& note);
  void OnListKey(plat::Notification& note);
  void OnDeleteSymbol();
  void OnDeleteGroup();
  void PaintPreview(plat::PaintSurface& surface);
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void ShowSelection();
};

}  // namespace tvsymbolrw
