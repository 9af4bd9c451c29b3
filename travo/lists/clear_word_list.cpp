#include "travo/lists/clear_word_list.h"

#include "context/system.h"
#include "formats/number_text.h"

namespace travo {

void ClearWordList(System& sys) { sys.words.Create(static_cast<int>(RoundHalfEven(sys.state.wordCapacity))); }

}  // namespace travo
