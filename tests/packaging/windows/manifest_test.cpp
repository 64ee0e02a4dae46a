// The Windows program's application manifest as Windows reads it. The program carries the
// manifest that this test carries too, so the test reads Windows' view of its own: a setting
// in a wrong namespace or with a misspelt value is silently ignored by Windows, and then the
// program runs as one that knows neither Windows 10 nor per-monitor DPI nor long paths.

#include <windows.h>

#include <cstdlib>
#include <iterator>
#include <memory>

#include <QApplication>
#include <QByteArray>
#include <QStringList>
#include <QTest>

#include "window/program.h"

namespace {

const QString kSettings2005 =
    QStringLiteral("http://schemas.microsoft.com/SMI/2005/WindowsSettings");
const QString kSettings2016 =
    QStringLiteral("http://schemas.microsoft.com/SMI/2016/WindowsSettings");

const wchar_t* Wide(const QString& text) {
  return reinterpret_cast<const wchar_t*>(text.utf16());
}

QByteArray ManifestOf(HMODULE module) {
  HRSRC resource = FindResourceW(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  if (resource == nullptr) return {};
  const void* data = LockResource(LoadResource(module, resource));
  return QByteArray(static_cast<const char*>(data),
                    static_cast<qsizetype>(SizeofResource(module, resource)));
}

// A setting of this process's manifest, as Windows parsed it; empty when Windows found none.
QString Setting(const QString& nameSpace, const QString& name) {
  wchar_t value[64] = {};
  SIZE_T written = 0;
  if (!QueryActCtxSettingsW(0, nullptr, Wide(nameSpace), Wide(name), value, std::size(value),
                            &written)) {
    return {};
  }
  return QString::fromWCharArray(value);
}

// The version Windows tells a program: without a supportedOS entry for Windows 10 it says 6.2.
QString ToldVersion() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(&version);
  return QStringLiteral("%1.%2").arg(version.dwMajorVersion).arg(version.dwMinorVersion);
}

QString RealVersion() {
  using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto get = reinterpret_cast<RtlGetVersion>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  get(&version);
  return QStringLiteral("%1.%2").arg(version.dwMajorVersion).arg(version.dwMinorVersion);
}

// What Qt said while the application started.
QStringList& StartMessages() {
  static QStringList messages;
  return messages;
}

void Collect(QtMsgType, const QMessageLogContext&, const QString& message) {
  StartMessages().append(message);
}

class ManifestTest : public QObject {
  Q_OBJECT

 private slots:
  void theProgramCarriesTheManifest() {
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/" POCKEN_PROGRAM_FROM_TEST);
    HMODULE module = LoadLibraryExW(Wide(program), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    QVERIFY2(module != nullptr, qPrintable(program));
    const QByteArray carried = ManifestOf(module);
    FreeLibrary(module);
    QVERIFY(!carried.isEmpty());
    QCOMPARE(carried, ManifestOf(GetModuleHandleW(nullptr)));
  }

  void windowsSeesTheSetting_data() {
    QTest::addColumn<QString>("nameSpace");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // Qt 6 asks for per-monitor awareness, version 2; the older key is for older Windows 10.
    QTest::newRow("dpiAwareness") << kSettings2016 << "dpiAwareness"
                                  << "PerMonitorV2";
    QTest::newRow("dpiAware") << kSettings2005 << "dpiAware"
                              << "true/pm";
    QTest::newRow("longPathAware") << kSettings2016 << "longPathAware"
                                   << "true";
  }

  void windowsSeesTheSetting() {
    QFETCH(QString, nameSpace);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QCOMPARE(Setting(nameSpace, name), value);
  }

  void runsWithTheUsersRights() {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
    SIZE_T written = 0;
    QVERIFY(QueryActCtxW(0, nullptr, nullptr, RunlevelInformationInActivationContext, &level,
                         sizeof level, &written));
    QCOMPARE(int(level.RunLevel), int(ACTCTX_RUN_LEVEL_AS_INVOKER));
    QCOMPARE(level.UiAccess, DWORD{0});
  }

  void windowsTellsItsOwnVersion() { QCOMPARE(ToldVersion(), RealVersion()); }

  void qtKeepsItsDpiAwarenessWithoutComplaint() {
    QCOMPARE(int(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext())),
             int(DPI_AWARENESS_PER_MONITOR_AWARE));
    for (const QString& message : StartMessages()) {
      // A system without per-monitor awareness version 2 (wine 8, say) makes Qt say so and
      // fall back to version 1; that is no conflict with the manifest.
      if (!IsValidDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) &&
          message.startsWith(QLatin1String("SetProcessDpiAwarenessContext(DPI_AWARENESS_"
                                           "CONTEXT_PER_MONITOR_AWARE_V2) failed"))) {
        continue;
      }
      QVERIFY2(!message.contains(QLatin1String("DpiAwareness")), qPrintable(message));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  const std::unique_ptr<QApplication> application = pocken::StartApplication(argc, argv);
  qInstallMessageHandler(previous);
  if (!application) return EXIT_FAILURE;
  ManifestTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "manifest_test.moc"
