/*
 * Formats printf-style arguments into the exception's own fixed buffer, cutting longer text.
 */
#include "common/ScriptException.h"

#include <cstdio>

ScriptException::ScriptException(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text_, sizeof text_, format, args);
    va_end(args);
}
