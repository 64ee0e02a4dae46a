// Speichern and Laden on a file system that stops answering, through the real window as the
// program starts: a FUSE mount whose daemon is stopped, so that every file call waits. The
// window goes on painting and takes no command; after a second a note says what it waits for,
// with Cancel for a load and, after a few seconds, a way to stop waiting for a save; the
// user may always walk away, and the file is then as the user is told. The mount lives in a mount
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
using pocken::test_support::EntriesOf;
using pocken::test_support::OpenDialog;
using pocken::test_support::ReadFile;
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

// What the dialog open now says; empty where none is open.
QString OpenDialogText() {
  QWidget* dialog = OpenDialog();
  return dialog != nullptr ? Describe(*dialog).text : QString();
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

  void SaveAndWait() {
    Click("saveButton");
    QVERIFY(WaitForFileWork());
  }

  void LoadAndWait() {
    Click("loadButton");
    QVERIFY(WaitForFileWork());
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
    try {
      bindfs_ = std::make_unique<Bindfs>(source, mount, std::vector<std::string>{});
    } catch (const pocken::test_support::KernelRefusal& refusal) {
      QSKIP(refusal.what());
    }
    QVERIFY(QDir::setCurrent(QString::fromStdString(mount.string())));
  }

  void cleanupTestCase() {
    if (bindfs_) bindfs_->Go();
    QDir::setCurrent(folder_.path());
    bindfs_.reset();
  }

  void aLoadThatWaitsCanBeCancelledAndLeavesTheGame() {
    Click("resetButton");
    SaveAndWait();
    Click("nextDayButton");
    const Roster before = roster();
    const QString lifePoints = Cell(1, 3);

    ClickWhileTheMountWaits("loadButton");
    Click("nextDayButton");  // taken by no command while the load runs
    QVERIFY(roster() == before);
    QWidget* note = BusyNote();
    QCOMPARE(Describe(*note).text, QStringLiteral("Test.sav wird geladen …"));
    QCOMPARE(Describe(*note).detail,
             QStringLiteral("Wartet darauf, dass das System die Datei öffnet."));
    QCOMPARE(Describe(*note).buttons, QStringList{"Cancel"});

    QTest::mouseClick(note->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY(BusyNote() == nullptr);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(roster() == before);
    QCOMPARE(Cell(1, 3), lifePoints);

    // The window takes commands again; the cancelled load, once the mount answers, is not
    // seen, and holds nothing that the next save needs.
    Click("nextDayButton");
    const Roster afterNextDay = roster();
    QVERIFY(!(afterNextDay == before));
    Click("saveButton");
    bindfs_->Go();
    QVERIFY(WaitForFileWork());
    QCOMPARE(OpenDialogText(), QString());
    QVERIFY(roster() == afterNextDay);
    QVERIFY(ReadFile("Test.sav") == pocken::EncodeRoster(afterNextDay));
  }

  void aSaveThatWaitsCanBeWalkedAwayFrom_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("its button") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("the title bar's close") << "close";
  }

  // The game stays on screen unsaved, the file as it was, and the user is told so.
  void aSaveThatWaitsCanBeWalkedAwayFrom() {
    Click("resetButton");
    SaveAndWait();
    const Roster saved = roster();
    Click("nextDayButton");
    const Roster unsaved = roster();

    ClickWhileTheMountWaits("saveButton");
    QWidget* note = BusyNote();
    QCOMPARE(Describe(*note).text, QStringLiteral("Test.sav wird gespeichert …"));
    QCOMPARE(Describe(*note).detail,
             QStringLiteral("Wartet darauf, dass das System die Datei öffnet."));
    QCOMPARE(Describe(*note).buttons, QStringList{});
    QTest::keyClick(note, Qt::Key_Escape);  // nothing to walk away by yet
    QVERIFY(BusyNote() == note);
    QTRY_COMPARE_WITH_TIMEOUT(Describe(*note).buttons, QStringList{"Nicht mehr warten"}, 10000);

    QFETCH(QString, how);
    if (how == "button") QTest::mouseClick(note->findChild<QPushButton*>(), Qt::LeftButton);
    if (how == "escape") QTest::keyClick(note, Qt::Key_Escape);
    if (how == "close") note->close();
    QTRY_VERIFY(BusyNote() == nullptr && OpenDialog() != nullptr);
    QCOMPARE(Describe(*OpenDialog()).text,
             QStringLiteral("Das Spiel wurde nicht gespeichert; Test.sav ist unverändert."));
    pocken::test_support::Dismiss(*OpenDialog());
    QVERIFY(roster() == unsaved);
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // Once the mount answers, the file is as the user was told, and the next commands work.
    bindfs_->Go();
    LoadAndWait();
    QVERIFY(roster() == saved);
    SaveAndWait();
    QVERIFY(ReadFile("Test.sav") == pocken::EncodeRoster(saved));
  }

  void aCloseDuringASaveAsksWhetherToWait_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("wait") << "Warten" << true;
    QTest::newRow("close without saving") << "Ohne Speichern schließen" << false;
  }

  void aCloseDuringASaveAsksWhetherToWait() {
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    Click("resetButton");
    SaveAndWait();
    const Roster before = roster();
    Click("nextDayButton");
    const Roster after = roster();

    bindfs_->Stop();
    Click("saveButton");
    QVERIFY(!window().close());  // at once, before the note would open by itself
    QWidget* note = BusyNote();
    QVERIFY(note != nullptr);
    QTRY_COMPARE(Describe(*note).buttons, (QStringList{"Warten", "Ohne Speichern schließen"}));
    QVERIFY(window().isVisible());
    QTest::keyClick(note, Qt::Key_Escape);  // as Warten: nothing lost
    QTRY_COMPARE(Describe(*note).text, QStringLiteral("Test.sav wird gespeichert …"));
    QVERIFY(window().isVisible());

    QVERIFY(!window().close());
    QTRY_COMPARE(Describe(*note).buttons, (QStringList{"Warten", "Ohne Speichern schließen"}));
    for (auto* button : note->findChildren<QPushButton*>()) {
      if (button->text() == answer) QTest::mouseClick(button, Qt::LeftButton);
    }
    if (!saved) QTRY_VERIFY(!window().isVisible());  // at once
    QVERIFY(window().isVisible() == saved);
    bindfs_->Go();
    QTRY_VERIFY(!window().isVisible());  // waited: closed once the save was done
    QVERIFY(BusyNote() == nullptr && OpenDialog() == nullptr);

    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    LoadAndWait();
    QVERIFY(roster() == (saved ? after : before));
  }

  // Walking away leaves a worker waiting on the mount; the next ones wait behind it and
  // hold nothing.
  void walkingAwayAgainAndAgainTakesNoMoreThreadsOrDescriptors() {
    const auto walkAway = [this] {
      Click("loadButton");
      QTRY_VERIFY_WITH_TIMEOUT(BusyNote() != nullptr, 10000);
      QTest::mouseClick(BusyNote()->findChild<QPushButton*>(), Qt::LeftButton);
      QTRY_VERIFY(BusyNote() == nullptr);
    };
    bindfs_->Stop();
    walkAway();
    const std::size_t threads = EntriesOf("/proc/self/task").size();
    const std::size_t descriptors = EntriesOf("/proc/self/fd").size();
    for (int time = 0; time < 10; ++time) walkAway();
    QCOMPARE(EntriesOf("/proc/self/task").size(), threads);
    QCOMPARE(EntriesOf("/proc/self/fd").size(), descriptors);
    bindfs_->Go();
    SaveAndWait();
    QCOMPARE(OpenDialogText(), QString());
  }

  // Last: the mount is gone afterwards.
  void aSaveThatFailsAfterTheCloseKeepsTheWindowWithItsReport() {
    ClickWhileTheMountWaits("saveButton");
    QVERIFY(!window().close());
    QTRY_COMPARE(Describe(*BusyNote()).buttons,
                 (QStringList{"Warten", "Ohne Speichern schließen"}));
    QTest::mouseClick(BusyNote()->findChild<QPushButton*>(), Qt::LeftButton);  // Warten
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
