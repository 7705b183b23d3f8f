#pragma once
// Dialog templates: the DIALOG blocks of the resource sets. Positions and sizes are dialog units
// (a quarter of the font's average character width, an eighth of its height). The block:
//
//   DIALOG 130
//   CAPTION "Change Grid Settings"
//   SIZE 206, 168                    width, height
//   FONT 9, "Arial"                  points, face
//   DEFPUSHBUTTON "OK", 1, 149, 7, 50, 14
//   GROUPBOX "Set Grid Spacing", 1025, 7, 47, 135, 30
//   AUTORADIOBUTTON "Yes", 1000, 16, 20, 40, 10, GROUP | TABSTOP
//   EDITTEXT 1007, 16, 58, 40, 13, NUMBER
//   UPDOWN 1011, 57, 58, 11, 13
//   LTEXT "inch", -1, 72, 60, 20, 8
//   ICON 128, -1, 11, 17, 21, 20     the icon resource, then the control's id
//   BITMAP 291, -1, 7, 7, 40, 30     a picture from a BITMAP resource, drawn at its own size
//   END
//
// Text kinds: PUSHBUTTON DEFPUSHBUTTON CHECKBOX AUTOCHECKBOX STATE3 AUTO3STATE RADIOBUTTON
// AUTORADIOBUTTON GROUPBOX LTEXT RTEXT CTEXT. Kinds without text: EDITTEXT COMBOBOX LISTBOX
// LISTVIEW UPDOWN SLIDER PROGRESS FRAME SCROLLBAR (VERT for a vertical bar) TABCONTROL. Styles after the rectangle, joined by '|': see
// kControlStyles in the source. A radio group runs from a radio with GROUP to the next control
// with GROUP.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"

namespace plat {

enum class ControlKind {
  PushButton, DefPushButton, CheckBox, AutoCheckBox, State3, Auto3State, RadioButton, AutoRadioButton,
  GroupBox, LeftText, RightText, CenterText, Icon, Picture, Frame,
  Edit, ComboBox, ListBox, ListView, UpDown, Slider, Progress, ScrollBar, Grid, TreeView, TabControl,
};

struct ControlTemplate {
  ControlKind kind = ControlKind::LeftText;
  std::u16string text;
  int id = -1;
  unsigned resourceId = 0;  // ICON, BITMAP: the picture's resource
  Rect rect;                // dialog units
  std::set<std::string> styles;
  bool Has(std::string_view style) const { return styles.count(std::string(style)) != 0; }
};

struct DialogTemplate {
  unsigned id = 0;
  std::u16string caption;
  Size size;  // dialog units
  int fontPoints = 9;
  std::u16string fontFace = u"Arial";
  std::set<std::string> styles;
  std::vector<ControlTemplate> controls;

  const ControlTemplate* Find(int id) const;
  // The block's text (without the DIALOG and END lines); null with the line and cause in `error`.
  static std::unique_ptr<DialogTemplate> Parse(std::string_view block, std::string* error = nullptr);
  // DIALOG `id` of the program's resources; null when missing or bad (the cause in `error`).
  static std::unique_ptr<DialogTemplate> Load(unsigned id, std::string* error = nullptr);
};

}  // namespace plat
