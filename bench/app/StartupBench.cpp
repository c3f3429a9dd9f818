// Start-up time of Vantoric in a fresh program folder until its main window is shown, offscreen,
// beside a bare Qt window started the same way, and beside a copy of the widgets Vantoric's main
// window shows made of plain Qt widgets (no layouts, no program behind them: the least a start
// showing them costs). Each run links the program into a new empty folder and times the process
// from start to end (StartOnce).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// One start in a new folder holding a link to the program (the program folder is the
// executable's folder); the seconds from the process start to its end, or -1 on a failure. Only
// that span is timed: making the folder and removing it with all the program wrote are not part
// of a start. A link, not a copy: a just-written executable costs its first start extra (both
// programs alike, a large one more), which no installed program pays.
double StartOnce(const QProcessEnvironment& env, const QString& installed, const QString& name,
                 const QStringList& arguments = {}) {
  QTemporaryDir folder;
  const QString program = folder.path() + "/" + name;
  if (::link(QFile::encodeName(installed).constData(), QFile::encodeName(program).constData()) != 0)  // a hard link
    return -1;
  QProcess process;
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder.path());
  QElapsedTimer clock;
  clock.start();
  process.start(program, arguments);
  const bool finished = process.waitForFinished(60000);
  const double seconds = clock.nsecsElapsed() / 1e9;
  return finished && process.exitCode() == 0 ? seconds : -1;
}

QProcessEnvironment StartEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VANTORIC_QUIT_WHEN_SHOWN", "1");
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  return env;
}

// The program "installed" once, flushed, in the given folder; its path, or empty.
QString Install(const QTemporaryDir& install, const QString& binary, const QString& name) {
  const QString installed = install.path() + "/" + name;
  QFile copy(installed);
  if (!QFile::copy(binary, installed) || !copy.open(QIODevice::ReadOnly) || ::fsync(copy.handle()) != 0) return {};
  return installed;
}

void TimeStartup(benchmark::State& state, const QString& binary, const QString& name,
                 const QStringList& arguments = {}) {
  const QProcessEnvironment env = StartEnvironment();
  QTemporaryDir install;
  const QString installed = Install(install, binary, name);
  if (installed.isEmpty()) {
    state.SkipWithError("cannot copy the program");
    return;
  }
  for (auto _ : state) {
    const double seconds = StartOnce(env, installed, name, arguments);
    if (seconds < 0) {
      state.SkipWithError("the program could not be linked, or did not start and end cleanly");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_StartupVantoric(benchmark::State& state) { TimeStartup(state, VT_VANTORIC_BINARY, "Vantoric"); }
void BM_StartupBareQt(benchmark::State& state) { TimeStartup(state, VT_BAREQT_BINARY, "bench_bareqt_window"); }

// The widgets the main window shows after a first start, written by the main window itself
// (bench_main_window_widgets) in a fresh folder; the file's path, or empty.
QString MainWindowWidgets(const QTemporaryDir& folder) {
  const QString tree = folder.path() + "/main-window-widgets.txt";
  const QString installed = Install(folder, VT_WIDGETS_BINARY, "bench_main_window_widgets");
  if (installed.isEmpty()) return {};
  QProcess writer;
  writer.setProcessEnvironment(StartEnvironment());
  writer.setWorkingDirectory(folder.path());
  writer.start(installed, {tree});
  return writer.waitForFinished(60000) && writer.exitCode() == 0 ? tree : QString();
}

void BM_StartupWidgetsReplica(benchmark::State& state) {
  static const QTemporaryDir folder;  // written once for all repetitions
  static const QString tree = MainWindowWidgets(folder);
  if (tree.isEmpty()) {
    state.SkipWithError("the main window's widgets could not be written");
    return;
  }
  TimeStartup(state, VT_REPLICA_BINARY, "bench_widgets_replica", {tree});
}

// Target: BM_StartupVantoric at most 1.5 times BM_StartupBareQt in the same run (scripts/speed.sh).
BENCHMARK(BM_StartupVantoric)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_StartupBareQt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_StartupWidgetsReplica)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
