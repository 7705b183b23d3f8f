#pragma once
// The fields the glyph text kinds (the text box, the line text, the linked text) keep under the
// same names: the text and the count of it laid out, the face, the size, the pitch, the style
// flags and full-colour print. Each kind's CopyAttributes copies them through here and its own
// fields after; the kinds whose text bar sets all five styles alike set them through here too.

#include <string>

template <class Text>
void CopyTextFields(Text& d, const Text& s) {
  d.m_strText = s.m_strText;
  d.m_nCharCount = s.m_nCharCount;
  d.m_strFaceName = s.m_strFaceName;
  d.m_nCharHeight = s.m_nCharHeight;
  d.m_dPitch = s.m_dPitch;
  d.m_bItalic = s.m_bItalic;
  d.m_bBold = s.m_bBold;
  d.m_bReverse = s.m_bReverse;
  d.m_bMirror = s.m_bMirror;
  d.m_bCmykPrint = s.m_bCmykPrint;
}

// The text bar's attribute `kind`: 0 the face (`text`), 1 bold, 2 italic (through the kind's own
// ApplyTextStyle, which keeps the text's place), 3 underline, 4 reverse order; others change nothing.
template <class Text>
void SetTextBarStyle(Text& t, int kind, int value, const std::u16string& text) {
  switch (kind) {
    case 0: t.m_strFaceName = text; break;
    case 1: t.m_bBold = value != 0; break;
    case 2: t.ApplyTextStyle(nullptr, value != 0); break;
    case 3: t.m_bUnderline = value != 0; break;
    case 4: t.m_bReverse = value != 0; break;
    default: break;
  }
}
