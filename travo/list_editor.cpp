#include "travo/list_editor.h"

namespace travo {

void ListEditor(System&) {}

}  // namespace travo
