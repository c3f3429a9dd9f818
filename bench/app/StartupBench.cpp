// Start-up time of Vantoric in a fresh program folder until its main window is shown, offscreen,
// beside a bare Qt window started the same way. Each run copies the program into a new empty
// folder (untimed) and times the process from start to end.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void TimeStartup(benchmark::State& state, const QString& binary, const QString& name) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VANTORIC_QUIT_WHEN_SHOWN", "1");
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir folder;
    const QString program = folder.path() + "/" + name;
    if (!QFile::copy(binary, program)) {
      state.SkipWithError("cannot copy the program");
      break;
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    state.ResumeTiming();
    process.start(program, {});
    const bool finished = process.waitForFinished(60000);
    state.PauseTiming();
    if (!finished || process.exitCode() != 0) {
      state.SkipWithError("the program did not start and end cleanly");
      break;
    }
    state.ResumeTiming();
  }
}

void BM_StartupVantoric(benchmark::State& state) { TimeStartup(state, VT_VANTORIC_BINARY, "Vantoric"); }
void BM_StartupBareQt(benchmark::State& state) { TimeStartup(state, VT_BAREQT_BINARY, "bench_bareqt_window"); }

// Target: a mean time at most 3x that of BM_StartupBareQt in the same run.
BENCHMARK(BM_StartupVantoric)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_StartupBareQt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
