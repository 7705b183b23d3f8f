#pragma once
// The fields the glyph text kinds (the text box, the line text, the linked text) keep under the
// same names: the text and the count of it laid out, the face, the size, the pitch, the style
// flags and full-colour print. Each kind's CopyAttributes copies them through here and its own
// fields after.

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
