// The operations behind the exports: message look-up, choosing a symbol, saving with a dialog.
// The dialogs look up the library's own resource set, never the program's.

#include "symbolfile/symbol_commands.h"

#include <cstdlib>
#include <string>

#include "platform/system/resources.h"
#include "platform/ui/ui_types.h"
#include "symbolfile/memory_card.h"
#include "symbolfile/symbol_dialogs.h"
#include "symbolfile/symbol_file.h"
#include "symbolfile/tvsymbolrw_app.h"

namespace tvsymbolrw {

// Runs the dialog-driven operations and keeps their outcome in the module-wide code store, from
// which the message text is looked up afterwards. Selecting and saving first put the library's
// resources in force, then check their pointers, and turn an exception thrown inside the try block
// into a code and a result of 0. The look-up takes the absolute value, so -129 and 129 both find
// string 129.
int GetErrMsg(char16_t* buffer) {
  const std::int32_t code = ErrorCodeStore();
  if (buffer == nullptr || code == 0) return 0;
  const std::u16string* text = CTvSymbolRWApp::Instance().resources().FindString(std::uint32_t(std::abs(code)));
  CopyName(buffer, text ? *text : std::u16string());
  return 1;
}

int SymbolSelect(char16_t* base, char16_t* sub, char16_t* name, int mode) {
  const plat::ModuleResources own(CTvSymbolRWApp::Instance().resources());
  if (base == nullptr || sub == nullptr || name == nullptr) {
    SetErrorCode(kErrMissingArgument);
    return 0;
  }
  try {
    bool card = mode == 2;
    if (mode == 0) {
      CSymbolRead1 question;
      question.m_source = 0;
      if (question.DoModal() != plat::IDOK) {
        // Cancelling the source question returns 1, not 0: the empty name tells the caller that
        // nothing was chosen. The stored code is not touched on this path.
        name[0] = u'\0';
        return 1;
      }
      card = question.m_source == 1;
    }
    if (card) {
      const CardSearch search = FindCardRoot();
      if (!search.found) {
        // Gives -129 when a volume other than / was searched without finding the marker, and -130
        // when there was no such volume.
        SetErrorCode(search.anyVolume ? kErrNoCard : kErrNoCardDrive);
        return 0;
      }
      CopyName(base, search.root);
    }
    if (const std::int32_t code = CheckSymbolFolderPath(base); code != kOk) {
      SetErrorCode(code);
      return 0;
    }
    name[0] = u'\0';
    CTvSymbolRead browser;
    browser.m_lists.m_card = card;
    browser.m_folder = base;
    if (browser.DoModal() == plat::IDOK) {
      // The browser takes the base folder in through m_folder and hands the chosen group back in
      // it, with a separator. A card has no groups, so sub becomes empty and the file lies
      // directly under base.
      CopyName(sub, card ? std::u16string() : browser.m_folder);
      CopyName(name, browser.m_fileName);
    }
    SetErrorCode(kOk);
    return 1;
  } catch (...) {
    SetErrorCode(kErrSelectFailed);
    return 0;
  }
}

namespace {

// The save dialog over `base` and the write of its choice; a cancelled dialog writes nothing and
// is no failure.
int SaveWithDialog(const std::u16string& base, bool card, const TAG_SymbolData* data) {
  CSymbolSave2 dialog;
  // Both list members must be set before DoModal, because OnInitDialog fills the lists from them.
  dialog.m_lists.m_card = card;
  dialog.m_lists.m_base = base;
  if (dialog.DoModal() != plat::IDOK) {
    SetErrorCode(kOk);
    return 1;
  }
  return SymbolWrite(dialog.m_lists.m_groupFolder.c_str(), dialog.m_fileName.c_str(), data);
}

}  // namespace

int SymbolWriteEx(const char16_t* folder, const TAG_SymbolData* data) {
  const plat::ModuleResources own(CTvSymbolRWApp::Instance().resources());
  if (data == nullptr) {
    SetErrorCode(kErrMissingArgument);
    return 0;
  }
  try {
    // Emptied before the question, so that after a cancel the name of an earlier file does not
    // pass for this call's.
    LastWrittenName()[0] = u'\0';
    LastWrittenFolder().clear();
    CSymbolSave1 question;
    question.m_source = 0;
    if (question.DoModal() != plat::IDOK) {
      // Cancelling here gives 0 with code kOk, while cancelling the save dialog further on gives 1
      // with kOk.
      SetErrorCode(kOk);
      return 0;
    }
    std::u16string base = folder ? folder : u"";
    const bool card = question.m_source == 1;
    if (card) {
      const CardSearch search = FindCardRoot();
      // Positive here, unlike the read: the message is the same.
      if (!search.found) {
        SetErrorCode(search.anyVolume ? -kErrNoCard : -kErrNoCardDrive);
        return 0;
      }
      base = search.root;
      SetErrorCode(kOk);
    }
    return SaveWithDialog(base, card, data);
  } catch (...) {
    SetErrorCode(kErrWriteFailed);
    return 0;
  }
}

int SymbolWriteExToHardDisk(const char16_t* folder, const TAG_SymbolData* data) {
  const plat::ModuleResources own(CTvSymbolRWApp::Instance().resources());
  if (data == nullptr) {
    SetErrorCode(kErrMissingArgument);
    return 0;
  }
  try {
    LastWrittenName()[0] = u'\0';
    LastWrittenFolder().clear();
    // With card false, the dialog offers the folders under the given base as groups.
    return SaveWithDialog(folder ? folder : u"", false, data);
  } catch (...) {
    SetErrorCode(kErrWriteFailed);
    return 0;
  }
}

}  // namespace tvsymbolrw
