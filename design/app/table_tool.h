#pragma once
// The table tool (drawing shape 18): a drag draws the table's frame, and its "Table Properties"
// make the grid; a cancelled dialog leaves no table.

void RegisterTableTool();
