#pragma once
// The mouse tools' shared state that the document resets: the current drawing shape (0 the
// select tool, 19 the table-cell selection tool).

class CDrawTool {
 public:
  static int s_nCurrentShape;
};
