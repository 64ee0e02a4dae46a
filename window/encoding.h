#pragma once

// Text between Qt's Unicode strings and the model's Windows-1252 byte strings, and the
// integer conversion for text typed into the window.

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

namespace pocken {

// Every byte becomes its character (text/windows1252.h); nothing is lost.
QString FromWindows1252(std::string_view bytes);

// Every character becomes its byte; a character the code page cannot hold becomes "?"
// (one "?" per character, also for characters outside the Basic Multilingual Plane).
std::string ToWindows1252(const QString& text);

// text::ParseInteger on the text's UTF-8 form; its error names the text as typed.
std::int32_t ParseInteger(const QString& text);

}  // namespace pocken
