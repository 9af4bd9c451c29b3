#pragma once

namespace travo {

struct System;

// The box for printer error `errorNumber` (error::kDeviceTimeout,
// kDeviceFault or kOutOfPaper); 1 when the user cancels (Esc), 0 to try again.
int ShowPrinterError(System& sys, int errorNumber);

}  // namespace travo
