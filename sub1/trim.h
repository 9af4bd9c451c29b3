#pragma once

// The converters include the trim from here until they move to formats/.
#include "formats/trim.h"
