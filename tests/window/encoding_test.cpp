// The window's text at its edge: Qt's strings to and from the model's Windows-1252 bytes, and
// the whole numbers typed into its dialogs.

#include <string>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTest>

#include "text/integer_text.h"
#include "window/encoding.h"

using pocken::FromWindows1252;
using pocken::ParseInteger;
using pocken::ToWindows1252;
using pocken::text::ConversionError;

class EncodingTest : public QObject {
  Q_OBJECT

 private slots:
  void windows1252RoundTripsEveryByte() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));
    const QString text = FromWindows1252(bytes);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0x81), QChar(0x0081));
    QCOMPARE(text.at(0xE4), QChar(0x00E4));
    QCOMPARE(ToWindows1252(text), bytes);
  }

  void windows1252StoresWhatItCannotHoldAsQuestionMarks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("German") << QStringLiteral("Größe Ärzte")
                            << QByteArray(
                                   "Gr\xF6\xDF"
                                   "e \xC4rzte");
    QTest::newRow("euro and quotes") << QStringLiteral("€ „x“") << QByteArray("\x80 \x84x\x93");
    QTest::newRow("CJK") << QStringLiteral("名前") << QByteArray("??");
    QTest::newRow("emoji is one character") << QStringLiteral("a😀b") << QByteArray("a?b");
    QTest::newRow("C1 control with a code-page character")
        << QStringLiteral("\u0080") << QByteArray("?");
    QTest::newRow("undefined byte's control") << QStringLiteral("\u009D") << QByteArray("\x9D");
    QTest::newRow("Polish") << QStringLiteral("łódź")
                            << QByteArray(
                                   "?\xF3"
                                   "d?");
  }

  void windows1252StoresWhatItCannotHoldAsQuestionMarks() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QCOMPARE(QByteArray::fromStdString(ToWindows1252(typed)), stored);
  }

  void strToIntOfTypedTextNamesItInTheError() {
    QCOMPARE(ParseInteger(QStringLiteral(" -12")), -12);
    QCOMPARE(ParseInteger(QStringLiteral("$ff")), 255);
    try {
      ParseInteger(QStringLiteral("3½"));
      QFAIL("accepted");
    } catch (const ConversionError& error) {
      QCOMPARE(QString::fromUtf8(error.what()),
               QStringLiteral("'3½' is not a valid integer value"));
    }
  }
};

QTEST_APPLESS_MAIN(EncodingTest)
#include "encoding_test.moc"
