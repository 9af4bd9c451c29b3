#pragma once

namespace travo {

struct System;

// 1 when the user cancels (Esc), 0 to try again.
int ShowPrinterError(System& sys);

}  // namespace travo
