// The label on its own: it takes the size of its text, and a caption names it for a screen
// reader.

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include "widgets/label.h"

using pocken::widgets::SetCaption;
using pocken::widgets::SetLabelText;

class LabelTest : public QObject {
  Q_OBJECT

 private slots:
  void aLabelTakesTheSizeOfItsText() {
    QWidget window;
    auto* label = new QLabel(&window);
    SetLabelText(*label, QStringLiteral("123456"));
    QCOMPARE(label->size(), label->sizeHint());
    const int wide = label->width();
    SetLabelText(*label, QStringLiteral("1"));
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(label->width() < wide);
  }

  void aCaptionedLabelIsNamedByCaptionAndText() {
    QWidget window;
    auto* caption = new QLabel(QStringLiteral("Tot:"), &window);
    auto* count = new QLabel(&window);
    SetCaption(*count, *caption);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(count);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Tot:"));
    SetLabelText(*count, QStringLiteral("12"));
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Tot: 12"));
    QCOMPARE(count->text(), QStringLiteral("12"));
    QCOMPARE(caption->text(), QStringLiteral("Tot:"));
    const auto labels = face->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), caption);
  }

  void aLabelWithoutCaptionIsNamedByItsText() {
    QWidget window;
    auto* label = new QLabel(&window);
    SetLabelText(*label, QStringLiteral("Geheilt:"));
    QCOMPARE(label->accessibleName(), QString());
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
             QStringLiteral("Geheilt:"));
  }
};

QTEST_MAIN(LabelTest)
#include "label_test.moc"
