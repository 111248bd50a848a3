#pragma once

namespace kanvista {

// Registers the pictures compiled into the program; safe to call more than once. The
// resources live in a static library, so nothing pulls them in unless called.
void InitResources();

}  // namespace kanvista
