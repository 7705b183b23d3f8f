#include "design/linetext/tests/line_text_fixture.h"
