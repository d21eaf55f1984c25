#include "font_configuration.h"

namespace tolmark::platform {

// Windows keeps its fonts in the system; there is nothing to read ahead.
FontConfigurationReader::FontConfigurationReader() = default;

void FontConfigurationReader::finish() {}

}  // namespace tolmark::platform
