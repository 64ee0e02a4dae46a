#include "window/encoding.h"

#include <optional>

#include <QList>

#include "text/integer_text.h"
#include "text/windows1252.h"

namespace pocken {

QString FromWindows1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes) {
    text.append(
        QChar(static_cast<char16_t>(text::Windows1252ToUnicode(static_cast<unsigned char>(byte)))));
  }
  return text;
}

std::string ToWindows1252(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const char32_t character : text.toUcs4()) {
    const std::optional<unsigned char> byte = text::UnicodeToWindows1252(character);
    bytes.push_back(byte ? static_cast<char>(*byte) : text::kUnrepresentable);
  }
  return bytes;
}

std::int32_t ParseInteger(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return text::ParseInteger(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace pocken
