#pragma once

namespace travo {

// Runs the `travo import` and `travo export` commands the page's controls
// asked for since the last call, and hands each result back to the page. They
// convert through `codePage` ("866"), the page's own, unless a request names
// its own with --codepage.
void ServePageExchanges(const char* codePage);

}  // namespace travo
