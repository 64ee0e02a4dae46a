// The window as a user first sees it with a game in it: the program started the real way, a
// save file of a fixed outbreak loaded with "Laden", and the whole window grabbed. The picture
// lands beside the test as window.png; where the pixels are reproducible (offscreen, with the
// form's PT Sans Narrow) it must equal the one the README shows, which
// tools/update-window-picture.sh refreshes.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "model/care_actions.h"
#include "model/disease_course.h"
#include "model/roster.h"
#include "savefile/save_file.h"
#include "tests/support/dialog_script.h"
#include "tests/support/scripted_random.h"
#include "window/program.h"

namespace {

// A fresh outbreak from a fixed sequence of draws, with patients for two healers, so that
// every grid has something to show.
pocken::Roster FixedOutbreak() {
  std::uint32_t state = 20240613;
  pocken::test_support::ScriptedRandom random([state](std::int32_t n) mutable {
    state = state * 1103515245U + 12345U;
    return static_cast<std::int32_t>((state >> 16) % static_cast<std::uint32_t>(n));
  });
  pocken::Roster roster;
  pocken::ResetOutbreak(roster, random);
  for (int n = 1; n <= 12; ++n) pocken::AssignHealer(roster, n, n % 3 == 0 ? "Elvane" : "Tamberic");
  return roster;
}

// The program's one window: the visible top-level widget with its title.
QWidget* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle() == QLatin1String("Tharnel-Pocken-Simulator")) {
      return widget;
    }
  }
  return nullptr;
}

QPushButton* ButtonWithText(QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

class WindowPictureTest : public QObject {
  Q_OBJECT

 public:
  explicit WindowPictureTest(QString pictureFolder) : pictureFolder_(std::move(pictureFolder)) {}

 private slots:
  void theWindowShowsTheLoadedGame() {
    QWidget* window = MainWindow();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pocken::SaveRoster(FixedOutbreak());
    QPushButton* load = ButtonWithText(*window, QStringLiteral("Laden"));
    QVERIFY(load != nullptr);
    QTest::mouseClick(load, Qt::LeftButton);
    QVERIFY(pocken::test_support::WaitForFileWork());

    const QImage picture = window->grab().toImage();
    // The window's outer frame is the form's; the picture is what lies inside it.
    QCOMPARE(window->frameGeometry().size(), QSize(1044, 540));
    QCOMPARE(picture.size() / picture.devicePixelRatio(), window->size());
    const QString written = QDir(pictureFolder_).filePath(QStringLiteral("window.png"));
    QVERIFY2(picture.save(written), qPrintable(written));

#ifdef POCKEN_WINDOW_PICTURE
    const QString family = QFontInfo(window->font()).family();
    if (QGuiApplication::platformName() != QLatin1String("offscreen") ||
        family != QLatin1String("PT Sans Narrow")) {
      QSKIP("the committed picture is drawn offscreen in PT Sans Narrow");
    }
    const QImage committed(QStringLiteral(POCKEN_WINDOW_PICTURE));
    QVERIFY2(!committed.isNull(), POCKEN_WINDOW_PICTURE);
    QVERIFY2(committed.convertToFormat(QImage::Format_RGB32) ==
                 picture.convertToFormat(QImage::Format_RGB32),
             "the window differs from docs/window.png; see window.png beside the test");
#endif
  }

 private:
  QString pictureFolder_;
};

}  // namespace

int main(int argc, char** argv) {
  const QString pictureFolder = QDir::currentPath();
  QTemporaryDir folder;
  if (!folder.isValid() || !QDir::setCurrent(folder.path())) return EXIT_FAILURE;
  const std::unique_ptr<pocken::Program> program = pocken::StartProgram(argc, argv);
  if (!program) return EXIT_FAILURE;
  WindowPictureTest test(pictureFolder);
  const int result = QTest::qExec(&test, argc, argv);
  QDir::setCurrent(pictureFolder);  // Windows removes no folder that is a current one
  return result;
}

#include "window_picture_test.moc"
