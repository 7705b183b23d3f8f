#pragma once
// How a report list's column cuts a text too long for it.

namespace plat {

class ListView;

// Column `column` of `list` keeps the end of a text too long for it ("…/group/folder"), the part
// that tells folder paths apart; the other columns keep their beginning.
void ElideColumnStart(ListView& list, int column);

}  // namespace plat
