#pragma once

namespace travo {

// Runs the `travo import` and `travo export` commands the page's controls
// asked for since the last call, and hands each result back to the page.
void ServePageExchanges();

}  // namespace travo
