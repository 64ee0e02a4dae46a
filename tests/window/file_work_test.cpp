// Speichern and Laden on a file system that stops answering, through the real window as the
// program starts: a FUSE mount whose daemon is stopped, so that every file call waits. The
// window goes on painting and takes no command; after a second a note says what it waits for,
// with Cancel for a load, which returns to the game as it was. The mount lives in a mount
// namespace of the test's own, which needs root.

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "model/roster.h"
#include "savefile/save_format.h"
#include "tests/savefile/private_mount.h"
#include "tests/support/dialog_script.h"
#include "tests/support/files.h"
#include "tests/support/program_test.h"
#include "tests/support/window_control.h"
#include "window/program.h"

using pocken::MainWindow;
using pocken::Program;
using pocken::Roster;
using pocken::test_support::Bindfs;
using pocken::test_support::Describe;
using pocken::test_support::OpenDialog;
using pocken::test_support::WaitForFileWork;
using pocken::test_support::WindowControl;

namespace {

namespace fs = std::filesystem;

// Counts the paints of a widget.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

// The busy note, once it is open; null while there is none.
QWidget* BusyNote() {
  QWidget* dialog = OpenDialog();
  return dialog != nullptr && Describe(*dialog).kind == QLatin1String("BusyNote") ? dialog
                                                                                  : nullptr;
}

// Why the test cannot mount, or "" once it has a mount namespace of its own.
std::string mountRefusal;

class FileWorkTest : public QObject {
  Q_OBJECT

 public:
  explicit FileWorkTest(Program& program) : program_(program) {}

 private:
  MainWindow& window() { return *program_.window; }
  const Roster& roster() const { return program_.game.roster(); }

  void Click(const char* button) {
    QTest::mouseClick(&WindowControl<QPushButton>(window(), button), Qt::LeftButton);
  }

  QString Cell(int col, int row) {
    const QTableWidgetItem* item =
        WindowControl<QTableWidget>(window(), "patientGrid").item(row, col);
    return item != nullptr ? item->text() : QString();
  }

  // Starts the command with the file system stopped: it waits, and the window goes on.
  void ClickWhileTheMountWaits(const char* button) {
    bindfs_->Stop();
    Click(button);
    QWidget& grid = *WindowControl<QTableWidget>(window(), "patientGrid").viewport();
    PaintCount paints(grid);
    grid.update();
    QTRY_VERIFY(paints.count > 0);
    QTRY_VERIFY_WITH_TIMEOUT(BusyNote() != nullptr, 10000);
  }

 private slots:
  void initTestCase() {
    if (!mountRefusal.empty()) QSKIP(mountRefusal.c_str());
    QVERIFY(folder_.isValid());
    const fs::path source = fs::path(folder_.path().toStdString()) / "source";
    const fs::path mount = fs::path(folder_.path().toStdString()) / "mount";
    fs::create_directory(source);
    fs::create_directory(mount);
    bindfs_ = std::make_unique<Bindfs>(source, mount, std::vector<std::string>{});
    QVERIFY(QDir::setCurrent(QString::fromStdString(mount.string())));
  }

  void cleanupTestCase() {
    if (bindfs_) bindfs_->Go();
    QDir::setCurrent(folder_.path());
    bindfs_.reset();
  }

  void aLoadThatWaitsCanBeCancelledAndLeavesTheGame() {
    Click("resetButton");
    Click("saveButton");
    QVERIFY(WaitForFileWork());
    Click("nextDayButton");
    const Roster before = roster();
    const QString lifePoints = Cell(1, 3);

    ClickWhileTheMountWaits("loadButton");
    Click("nextDayButton");  // taken by no command while the load runs
    QVERIFY(roster() == before);
    QWidget* note = BusyNote();
    QCOMPARE(Describe(*note).text, QStringLiteral("Test.sav wird geladen …"));
    QCOMPARE(Describe(*note).buttons, QStringList{"Cancel"});

    QTest::mouseClick(note->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY(BusyNote() == nullptr);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(roster() == before);
    QCOMPARE(Cell(1, 3), lifePoints);

    // The window takes commands again, and the load, once the mount answers, is not seen.
    Click("nextDayButton");
    const Roster afterNextDay = roster();
    QVERIFY(!(afterNextDay == before));
    bindfs_->Go();
    QTest::qWait(1000);
    QVERIFY(roster() == afterNextDay);
  }

  void aSaveThatWaitsKeepsItsNoteAndTheWindowUntilItIsDone() {
    Click("resetButton");
    Click("nextDayButton");
    const std::string expected = pocken::EncodeRoster(roster());

    ClickWhileTheMountWaits("saveButton");
    QWidget* note = BusyNote();
    QCOMPARE(Describe(*note).text, QStringLiteral("Test.sav wird gespeichert …"));
    QCOMPARE(Describe(*note).buttons, QStringList{});
    QTest::keyClick(note, Qt::Key_Escape);
    QVERIFY(BusyNote() == note);
    QVERIFY(!window().close());
    QVERIFY(window().isVisible());

    bindfs_->Go();
    QTRY_VERIFY(!window().isVisible());  // closed once the save was done
    QVERIFY(BusyNote() == nullptr);
    QCOMPARE(pocken::test_support::ReadFile("Test.sav"), expected);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
  }

  // Last: the mount is gone afterwards.
  void aSaveThatFailsAfterTheCloseKeepsTheWindowWithItsReport() {
    ClickWhileTheMountWaits("saveButton");
    QVERIFY(!window().close());
    bindfs_->Crash();
    QTRY_VERIFY(BusyNote() == nullptr && OpenDialog() != nullptr);
    const auto* report = qobject_cast<QMessageBox*>(OpenDialog());
    QVERIFY(report != nullptr);
    QVERIFY2(report->text().startsWith(QStringLiteral("Cannot ")), qPrintable(report->text()));
    QVERIFY(window().isVisible());
    pocken::test_support::Dismiss(*OpenDialog());
    QTest::qWait(100);
    QVERIFY(window().isVisible());
  }

 private:
  Program& program_;
  QTemporaryDir folder_;
  std::unique_ptr<Bindfs> bindfs_;
};

}  // namespace

int main(int argc, char** argv) {
  // Before the program starts its threads: a process with threads cannot leave its namespace.
  mountRefusal = pocken::test_support::EnterPrivateMounts();
  return pocken::test_support::RunOnProgram<FileWorkTest>(argc, argv);
}

#include "file_work_test.moc"
