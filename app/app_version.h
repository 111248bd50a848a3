#pragma once

namespace kanvista {

// The program's version as the captions show it ("2.0"), from the project version.
inline constexpr const char* kVersionText = KANVISTA_VERSION_TEXT;

}  // namespace kanvista
