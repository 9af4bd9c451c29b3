#pragma once

namespace travo {

struct System;

// The box for printer error `error` (24, 25 or 27); 1 when the user cancels
// (Esc), 0 to try again.
int ShowPrinterError(System& sys, int error);

}  // namespace travo
