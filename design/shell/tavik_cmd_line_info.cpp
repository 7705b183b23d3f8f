/*
 * Turns the command line, one parameter at a time, into a shell command, a document name and the
 * values of the program's own switches. A switch word sets flags and may leave its kind in
 * m_nPendingKind, which then decides where the following plain parameters go. Whatever no switch
 * takes becomes the document or, for Print To, a printer name. The order of parameters therefore
 * matters, and the last one triggers a closing step that settles command and splash.
 */
#include "design/shell/tavik_cmd_line_info.h"

#include "platform/base/text.h"

int CompareSwitchWord(std::u16string_view a, std::u16string_view b) { return plat::EqualsNoCase(a, b) ? 0 : 1; }

void CTavikCmdLineInfo::ParseParam(std::u16string_view param, bool isSwitch, bool isLast) {
  if (isSwitch) ParseParamFlag(param);
  else ParseParamNotFlag(param);
  // Runs after the dispatch so that the last parameter's own effect is already counted.
  ParseLast(isLast);
}

bool CTavikCmdLineInfo::IsSwitchWord(std::u16string_view word) const {
  // Matched here in any case, but ParseParamFlag wants these words exact: "Prep" counts as a
  // switch, so it does not become the document, yet it sets nothing.
  for (std::u16string_view own : {u"prep", u"prec", u"pcopy", u"copydata", u"linkdata1", u"linkdata2", u"linkdata3",
                                  u"linkdata4", u"linkdata5", u"lang", u"ptrnum"})
    if (CompareSwitchWord(word, own) == 0) return true;
  return plat::CommandLineInfo::IsSwitchWord(word);
}

void CTavikCmdLineInfo::ParseParamFlag(std::u16string_view word) {
  const auto anyCase = [&](std::u16string_view w) { return CompareSwitchWord(word, w) == 0; };
  if (word == u"pt") {
    m_nShellCommand = FilePrintTo;
  } else if (word == u"p") {
    m_nShellCommand = FilePrint;
  } else if (anyCase(u"Register") || anyCase(u"Regserver")) {
    m_nShellCommand = AppRegister;
  } else if (anyCase(u"Unregister") || anyCase(u"Unregserver")) {
    m_nShellCommand = AppUnregister;
  } else if (word == u"dde") {
    m_bUserControl = false;
    m_nShellCommand = FileDDE;
  } else if (anyCase(u"Embedding")) {
    m_bUserControl = false;
    m_bRunEmbedded = true;
    m_bShowSplash = false;
  } else if (anyCase(u"Automation")) {
    m_bUserControl = false;
    m_bRunAutomated = true;
    m_bShowSplash = false;
  } else if (word == u"prep") {
    m_nPendingKind = kPrep;
    m_bPrep = 1;
    m_bShowSplash = false;
  } else if (word == u"prec") {
    m_nPendingKind = kPrec;
    m_bPrec = 1;
    m_bShowSplash = false;
  } else if (word == u"pcopy") {
    m_nPendingKind = kPcopy;
    m_bPcopy = 1;
    m_bShowSplash = false;
  } else if (word == u"copydata") {
    m_nPendingKind = kCopyData;
  } else if (word.size() == 9 && word.starts_with(u"linkdata") && word[8] >= u'1' && word[8] <= u'5') {
    m_nPendingKind = kLinkData1 + (word[8] - u'1');
  } else if (word == u"lang") {
    m_nPendingKind = kLang;
  } else if (word == u"ptrnum") {
    m_nPendingKind = kPtrnum;
  }
}

void CTavikCmdLineInfo::ParseParamNotFlag(std::u16string_view param) {
  // A value that one of the own switches takes is that switch's value and never the document:
  // "pcopy copydata 3 label.lpb" prints label.lpb three times instead of opening a file named 3.
  bool consumed = false;
  // The pending kind is not cleared after a value, so the first value fills a text and a second
  // falls through: "copydata 3 4" stores 3 and names the document 4.
  switch (m_nPendingKind) {
    case kCopyData:
      if (m_strCopyData.empty()) {
        m_strCopyData = param;
        consumed = true;
      }
      break;
    case kLinkData1: case kLinkData1 + 1: case kLinkData1 + 2: case kLinkData1 + 3: case kLinkData1 + 4: {
      std::u16string& text = m_strLinkData[m_nPendingKind - kLinkData1];
      if (text.empty()) {
        text = param;
        consumed = true;
      }
      break;
    }
    // Numbers take each further plain parameter, so the last one wins and none reaches the
    // document name until another switch changes the kind.
    case kLang:
      m_nLang = plat::ParseInt(param);
      consumed = true;
      break;
    case kPtrnum:
      m_nPtrnum = std::uint64_t(plat::ParseInt64(param));
      consumed = true;
      break;
    case kPrep:
      // The file after "prep" is both the document and the file to print.
      if (m_strPrepFile.empty()) m_strPrepFile = param;
      break;
    default:
      break;
  }
  if (consumed) return;
  if (m_strFileName.empty()) {
    m_strFileName = param;
  } else if (m_nShellCommand == FilePrintTo) {
    // "pt file printer driver port": the names follow the document in this order.
    for (std::u16string* name : {&m_strPrinterName, &m_strDriverName, &m_strPortName}) {
      // Only the first name still empty is filled, one per parameter.
      if (name->empty()) {
        *name = param;
        break;
      }
    }
  }
}

void CTavikCmdLineInfo::ParseLast(bool isLast) {
  if (!isLast) return;
  // Only the untouched default changes; "p label.lpb" stays FilePrint.
  if (m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
  m_bShowSplash = !(m_bRunEmbedded || m_bRunAutomated || m_bPrep || m_bPrec || m_bPcopy);
}
