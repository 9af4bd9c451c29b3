// Prints one table of the trainer's figures:
//   travo_bench          every figure
//   travo_bench sound    the sound figures alone (about half a minute)
//   travo_bench terminal the idle menu, the editor's keys and the start (under a minute)
//   travo_bench window   the window's figures alone
//   travo_bench codepages  the code pages' start-up costs alone (seconds)
// TRAVO_BENCH_PROGRAM names another build's travo for the figures taken from
// a running program. It runs build/travo in a pseudo-terminal on a scratch copy of the sample
// lists, and times the list file routines in this process. Takes about five
// minutes, the idle screen coming only after two; exits with status 1,
// saying why, when the program does not reach a screen it waits for.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "code_page_figures.h"
#include "editor_figures.h"
#include "exchange_figures.h"
#include "flash_timing.h"
#include "list_file_timing.h"
#include "menu_figures.h"
#include "scratch_drive.h"
#include "screen_floor.h"
#include "sound_figures.h"
#include "sound_path_figures.h"
#include "trainer_session.h"
#include "window_figures.h"

namespace travo::bench {

namespace {

// Serves the idle menu, the idle screen and both idle runs of the window, so their figures cover
// equal spans.
constexpr double kIdleSeconds = 10;
constexpr int kEditorKeys = 40;
constexpr int kDrillWords = 4;  // three flashes each
constexpr int kStarts = 20;
constexpr int kWindowStarts = 20;
constexpr int kListEntries = 5000;
constexpr int kListRepetitions = 5;
constexpr int kTones = 20;
constexpr double kSoundIdleSeconds = 4;
constexpr int kWindowKeys = 40;
constexpr int kExchangePairs = 2500;                      // the list's 5000 entries
constexpr std::size_t kLongLineBytes = 63 * 1000 * 1000;  // just under the converters' 64 MB bound

// Collects the rows and prints them together at the end. A run that fails returns before Print, so
// it leaves a message on standard error and no partial table.
class FigureTable {
 public:
  void Add(const std::string& figure, const std::string& value, const std::string& detail) {
    rows_.push_back({figure, value, detail});
  }
  void Print() const {
    // The widths 46 and 18 are minimums: a longer text is not cut but pushes the rest of its row
    // to the right. The detail comes last because it has no width to keep. The dashes below use
    // the same two widths.
    std::printf("%-46s  %-18s  %s\n", "figure", "value", "detail");
    std::printf("%s  %s  %s\n", std::string(46, '-').c_str(), std::string(18, '-').c_str(),
                std::string(40, '-').c_str());
    for (const Row& row : rows_) {
      std::printf("%-46s  %-18s  %s\n", row.figure.c_str(), row.value.c_str(), row.detail.c_str());
    }
  }

 private:
  struct Row {
    std::string figure;
    std::string value;
    std::string detail;
  };
  std::vector<Row> rows_;
};

// The attribute has the compiler check the arguments against the format, as for printf; it can
// stand only on a declaration apart from the definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[256];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf writes at most 255 characters and the closing zero, so a longer text is cut. Texts
  // of unknown length, such as `failure` and Readable(), are given to Add directly.
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return buffer;
}

// How many times the floor a value is: 300 bytes against a floor of 120 give 2.50. A floor of zero
// gives 0 instead of a division by zero, so a ratio of 0.00 can mean that there was no floor to
// compare with. The two types differ because byte counts and means both come here.
template <typename A, typename B>
double Ratio(A value, B floor) {
  return floor > 0 ? static_cast<double>(value) / static_cast<double>(floor) : 0;
}

// Returns the exit status 1, so that a caller can report and return in one statement. Standard
// output is flushed first to keep what was printed there ahead of the message.
int Failed(const char* figure, const std::string& failure) {
  std::fflush(stdout);
  std::fprintf(stderr, "travo_bench: %s: %s\n", figure, failure.c_str());
  return 1;
}

// Takes two measurements, first of the tones and then of the program's idle menu and bell in
// `folder`. Both must succeed: when the second fails, the rows of the first are in the table, but
// Run returns without printing it.
int AddSoundFigures(const std::string& folder, FigureTable& table) {
  std::string failure;
  std::fprintf(stderr, "travo_bench: sound...\n");
  SoundFigures sound;
  if (!MeasureSoundFigures(kTones, sound, failure)) return Failed("sound", failure);
  table.Add("Tone called to its first sample out", Format("%.2f ms", sound.meanFirstSampleMs),
            Format("mean of %d, worst %.2f ms; %s driver, device opened in %.1f ms", sound.tones,
                   sound.worstFirstSampleMs, sound.driver.c_str(), sound.openMs));
  // The plus sign in the format shows the direction of the error: +1.50 is a tone too long and
  // -1.50 one too short. `toneSeconds` is in seconds and is multiplied by 1000 to stand beside the
  // errors in milliseconds.
  table.Add("tone length error, as the callback paced it", Format("%+.2f ms", sound.meanLengthErrorMs),
            Format("worst %+.2f ms of %.1f ms asked; in the samples written %+.3f ms",
                   sound.worstLengthErrorMs, sound.toneSeconds * 1000, sound.worstSampleLengthErrorMs));

  std::fprintf(stderr, "travo_bench: sound path...\n");
  SoundPathFigures path;
  if (!MeasureSoundPath(folder, kSoundIdleSeconds, path, failure)) return Failed("sound path", failure);
  table.Add("wake-ups per second, idle menu, before a sound", Format("%.1f", path.wakeUpsBefore),
            Format("main thread; all threads %.1f (%s driver; target at most 15)", path.allThreadsBefore,
                   path.driver.c_str()));
  table.Add("wake-ups per second, idle menu, after a sound", Format("%.1f", path.wakeUpsAfter),
            Format("main thread, from 3 s after a beep; all threads %.1f", path.allThreadsAfter));
  table.Add("Enter to the answer box gone, wrong answer", Format("%.1f ms", path.enterToBoxGoneMs),
            "in the terminal, before the 275 ms tone (sound card)");
  table.Add("bell to the Exit box, TRAVO_SOUND=off", Format("%.1f ms", path.bellToExitBoxMs),
            "the beep's time in bell mode (250 ms asked)");
  return 0;
}

int AddCodePageFigures(FigureTable& table) {
  std::fprintf(stderr, "travo_bench: code pages...\n");
  std::vector<CodePageFigures> pages;
  bool fontsMeasured = false;
  std::string failure;
  // `fontsMeasured` comes back beside the result because missing fonts are no failure: the tables'
  // times still count, and the glyph rows are replaced by a single "not measured" row after the
  // loop.
  if (!MeasureCodePages(kListRepetitions, pages, fontsMeasured, failure))
    return Failed("code pages", failure);
  for (const CodePageFigures& page : pages) {
    table.Add(Format("code page %d, table made at start-up", page.number), Format("%.3f ms", page.makeMs),
              Format("iconv and the capitals, best of %d", page.repetitions));
    if (fontsMeasured) {
      table.Add(Format("code page %d, window's glyphs", page.number), Format("%.1f ms", page.fontMs),
                Format("both font files, best of %d; %d of 256 from Unifont", page.repetitions,
                       page.glyphsFromUnifont));
    }
  }
  if (!fontsMeasured)
    table.Add("window's glyphs per code page", "not measured", "the fonts are not installed");
  return 0;
}

// `wakeUps` is handed back as well as put in the table, because AddWindowFigures shows the
// terminal's figure beside the window's. It is set only on success.
int AddMenuFigures(const std::string& folder, FigureTable& table, double& wakeUps) {
  std::string failure;
  std::fprintf(stderr, "travo_bench: idle main menu (%.0f s)...\n", kIdleSeconds);
  IdleMenuFigures idle;
  if (!MeasureIdleMenu(folder, kIdleSeconds, idle, failure)) return Failed("idle main menu", failure);
  wakeUps = idle.wakeUpsPerSecond;
  table.Add("processor use, idle main menu", Format("%.2f %%", idle.processorPercent),
            Format("%.2f s of one core in %.1f s (utime+stime)", idle.processorSeconds, idle.seconds));
  table.Add("wake-ups per second, idle main menu", Format("%.1f", idle.wakeUpsPerSecond),
            Format("voluntary context switches of the main thread; floor one a step, %.1f",
                   idle.marqueeSteps / idle.seconds));
  // At least 1, so that a run in which no step was seen does not divide by zero; the row then
  // shows all the bytes as if for one step. With 3000 bytes and 100 steps it shows 30.0 B. The
  // ratio is taken from the totals, as the number of steps cancels out.
  const double steps = std::max(idle.marqueeSteps, 1);
  table.Add("bytes per marquee step, idle main menu",
            Format("%.1f B", static_cast<double>(idle.bytes) / steps),
            Format("%zu B / %d steps seen (%.1f a second, not %.0f); floor %.1f B, ratio %.2f", idle.bytes,
                   idle.marqueeSteps, idle.marqueeSteps / idle.seconds, idle.stepsAtTenASecond / idle.seconds,
                   static_cast<double>(idle.floorBytes) / steps, Ratio(idle.bytes, idle.floorBytes)));
  return 0;
}

int AddEditorFigures(const std::string& folder, FigureTable& table) {
  std::string failure;
  std::fprintf(stderr, "travo_bench: list editor keys...\n");
  EditorFigures editor;
  // One run gives the figures for the arrow keys, the typed keys and the help line. The first two
  // have floors of their own, so each is compared with what its own kind of key needs.
  if (!MeasureEditorKeys(folder, kEditorKeys, editor, failure)) return Failed("list editor", failure);
  table.Add("bytes per arrow key, list editor", Format("%.1f B", editor.bytesPerArrow),
            Format("mean of %d, most %zu B (Help Line Off); floor %.1f B, ratio %.2f", editor.arrowKeys,
                   editor.mostBytesForArrow, editor.floorPerArrow,
                   Ratio(editor.bytesPerArrow, editor.floorPerArrow)));
  table.Add("bytes per typed key, list editor", Format("%.1f B", editor.bytesPerTypedKey),
            Format("mean of %d, most %zu B (Help Line Off); floor %.1f B, ratio %.2f", editor.typedKeys,
                   editor.mostBytesForTypedKey, editor.floorPerTypedKey,
                   Ratio(editor.bytesPerTypedKey, editor.floorPerTypedKey)));
  table.Add("bytes per help-line step, list editor", Format("%.1f B", editor.helpLineBytesPerStep),
            "row 25 scrolling, 10 steps a second (Help Line On)");
  return 0;
}

int AddStartFigures(const std::string& folder, FigureTable& table) {
  std::string failure;
  std::fprintf(stderr, "travo_bench: start-up...\n");
  // The bare start comes first because its mean is the floor for both starts of the program below,
  // with sound and without. If it cannot be measured, neither ratio has a base and the function
  // fails.
  StartFigures bare;
  if (!MeasureBarePtyStart(kStarts, bare, failure)) return Failed("bare start", failure);
  StartFigures start;
  if (!MeasureStart(folder, kStarts, start, failure)) return Failed("start-up", failure);
  table.Add(
      "start to first main menu, sound on", Format("%.1f ms", start.meanMs),
      Format("mean of %d, %.1f to %.1f ms, as the bytes arrive; floor /bin/echo's first byte "
             "%.1f ms, ratio %.2f",
             start.runs, start.fastestMs, start.slowestMs, bare.meanMs, Ratio(start.meanMs, bare.meanMs)));
  // The set-up bytes are counted apart from those of the first screen, whose floor covers only the
  // cells drawn. Counted together, they would raise that ratio.
  table.Add("terminal set-up before the first screen", Format("%zu B", start.setUp.size()),
            Readable(start.setUp));
  table.Add("bytes to the first main menu", Format("%zu B", start.firstScreenBytes),
            Format("set-up apart; floor (its cells on a new screen) %zu B, ratio %.2f",
                   start.firstScreenFloorBytes, Ratio(start.firstScreenBytes, start.firstScreenFloorBytes)));
  // A structure of its own, so the figures of the start with sound are not mixed into these. The
  // extra argument sets the variable for this measurement.
  StartFigures quietStart;
  if (!MeasureStart(folder, kStarts, quietStart, failure, {{"TRAVO_SOUND", "off"}})) {
    return Failed("start-up without sound", failure);
  }
  table.Add("start to first main menu, TRAVO_SOUND=off", Format("%.1f ms", quietStart.meanMs),
            Format("mean of %d, %.1f to %.1f ms; ratio to the floor %.2f", quietStart.runs,
                   quietStart.fastestMs, quietStart.slowestMs, Ratio(quietStart.meanMs, bare.meanMs)));
  return 0;
}

// Returns no status, unlike the other Add functions: a measurement that fails becomes a "not
// measured" row with its reason, and the next one is still tried. A machine where no window opens
// thus still gets the rest of its table.
void AddWindowFigures(const std::string& folder, FigureTable& table, double terminalWakeUps) {
  std::string failure;
  std::fprintf(stderr, "travo_bench: window...\n");
  WindowProgramFigures program;
  if (MeasureWindowProgram(folder, kIdleSeconds, program, failure)) {
    // The inner Format's string lives until the whole Add call ends, so the pointer from c_str()
    // is still good while the outer Format reads it. A terminal figure of 0 leaves that part of
    // the text empty.
    table.Add("wake-ups per second, idle main menu, --window", Format("%.1f", program.wakeUpsPerSecond),
              Format("main thread of %s --window, %.2f %% of a core; %s", ProgramUnderMeasure().c_str(),
                     program.processorPercent,
                     terminalWakeUps > 0 ? Format("the terminal's %.1f", terminalWakeUps).c_str() : ""));
  } else {
    table.Add("--window program figures", "not measured", failure);
    // Emptied so that a later row cannot show this reason as its own.
    failure.clear();
  }
  WindowStartFigures start;
  if (MeasureWindowStart(folder, kWindowStarts, start, failure)) {
    table.Add("window opened to its first picture, --window", Format("%.1f ms", start.meanMs),
              Format("mean of %d fresh processes, median %.1f, %.1f to %.1f ms; of which opening it "
                     "(font, SDL's start, input method, window) median %.1f ms",
                     start.runs, start.medianMs, start.fastestMs, start.slowestMs, start.openMedianMs));
  } else {
    table.Add("window's first picture", "not measured", failure);
    failure.clear();
  }
  WindowFigures window;
  // The third measurement gives both the idle cost and the time from key to frame, so when it
  // fails one row stands for the two.
  if (MeasureWindow(folder, kIdleSeconds, kWindowKeys, window, failure)) {
    table.Add("processor use, idle main menu, --window", Format("%.2f %%", window.processorPercent),
              Format("%.1f frames a second over %.1f s, %s (target at most 1 %%)", window.framesPerSecond,
                     window.idleSeconds, window.display.c_str()));
    table.Add(
        "key event to frame, --window", Format("%.2f ms", window.meanKeyToFrameMs),
        Format("mean of %d, worst %.2f ms (a frame is 16.7 ms)", window.keys, window.worstKeyToFrameMs));
  } else {
    table.Add("--window figures", "not measured", failure);
  }
}

// `part`: empty for every figure, or "sound", "terminal", "window".
int Run(std::string_view part) {
  // Declared first, so the drive outlives the measurements that work in its folder. Its failure is
  // asked for before Folder() is used.
  ScratchDrive drive;
  if (!drive.Failure().empty()) return Failed("scratch drive", drive.Failure());
  const std::string folder = drive.Folder();
  FigureTable table;
  std::string failure;
  // Handled before the idle menu is measured, since the sound figures need nothing from it and
  // would only wait kIdleSeconds longer.
  if (part == "sound") {
    const int status = AddSoundFigures(folder, table);
    if (status == 0) table.Print();
    return status;
  }
  double terminalWakeUps = 0;
  // Measured for "window", for "terminal" and for the full run alike: the window rows quote its
  // wake-ups, and so this must come before AddWindowFigures. A status other than 0 has already
  // been reported by Failed and is only passed on.
  if (const int status = AddMenuFigures(folder, table, terminalWakeUps); status != 0) return status;
  if (part == "window") {
    // There is no status to test, so this part returns 0 even when its window rows say "not
    // measured".
    AddWindowFigures(folder, table, terminalWakeUps);
    table.Print();
    return 0;
  }
  if (part == "terminal") {
    if (const int status = AddEditorFigures(folder, table); status != 0) return status;
    if (const int status = AddStartFigures(folder, table); status != 0) return status;
    table.Print();
    return 0;
  }

  std::fprintf(stderr, "travo_bench: idle screen (about 2.5 minutes)...\n");
  IdleScreenFigures idleScreen;
  if (!MeasureIdleScreen(folder, kIdleSeconds, idleScreen, failure)) {
    return Failed("idle screen", failure);
  }
  table.Add("idle screen bytes per second", Format("%.0f B/s", idleScreen.bytesPerSecond),
            Format("over %.1f s, after %.0f s at the menu (target at most 8192)", idleScreen.seconds,
                   idleScreen.waitedSeconds));
  table.Add("processor use, idle screen", Format("%.2f %%", idleScreen.processorPercent),
            Format("of one core over %.1f s (utime+stime)", idleScreen.seconds));

  if (const int status = AddEditorFigures(folder, table); status != 0) return status;

  std::fprintf(stderr, "travo_bench: flash timing...\n");
  std::vector<FlashFigures> flashes;
  // The speeds are in hundredths of a second, so 5, 50 and 300 ask for 50, 500 and 3000 ms. The
  // detail below multiplies by 10 to show the time asked in the unit of the mean.
  if (!MeasureFlashes(folder, {5, 50, 300}, kDrillWords, flashes, failure)) {
    return Failed("flash timing", failure);
  }
  for (const FlashFigures& flash : flashes) {
    table.Add(
        Format("flash %d/100 s: mean error / worst error", flash.speed),
        Format("%+.2f / %+.2f ms", flash.meanErrorMs, flash.worstErrorMs),
        Format("%d flashes, mean shown %.2f ms of %d", flash.flashes, flash.meanShownMs, flash.speed * 10));
  }

  if (const int status = AddStartFigures(folder, table); status != 0) return status;
  if (const int status = AddSoundFigures(folder, table); status != 0) return status;
  AddWindowFigures(folder, table, terminalWakeUps);

  std::fprintf(stderr, "travo_bench: list file routines...\n");
  ListFileFigures lists;
  if (!MeasureListFiles(kListEntries, kListRepetitions, lists, failure)) return Failed("list files", failure);
  // Made once from the counts the measurement returned, because the three rows below describe the
  // same runs; reading and writing add the file system they went through.
  const std::string listDetail = Format("%d entries, best of %d", lists.entries, lists.repetitions);
  table.Add("ReadListFile", Format("%.3f ms", lists.readMs), listDetail + ", DiskFileSystem");
  table.Add("SortWordList", Format("%.3f ms", lists.sortMs), listDetail);
  table.Add("WriteListFile", Format("%.3f ms", lists.writeMs), listDetail + ", DiskFileSystem");

  ExchangeFigures exchange;
  if (!MeasureExchange(kExchangePairs, kListRepetitions, exchange, failure))
    return Failed("import/export", failure);
  const std::string exchangeDetail =
      Format("%d pairs (%d entries), best of %d", exchange.pairs, exchange.entries, exchange.repetitions);
  // The whole command and the conversion alone stand in one row, so the difference between them is
  // the cost of the rest of the command.
  table.Add("travo import, whole command", Format("%.3f ms", exchange.importMs),
            exchangeDetail + Format(", conversion alone %.3f ms", exchange.importConversionMs));
  table.Add("travo export, whole command", Format("%.3f ms", exchange.exportMs),
            exchangeDetail + Format(", conversion alone %.3f ms", exchange.exportConversionMs));

  if (const int status = AddCodePageFigures(table); status != 0) return status;

  ImportMemoryFigures memory;
  if (!MeasureImportPeakMemory(kLongLineBytes, memory, failure)) return Failed("import memory", failure);
  // Megabytes here are millions of bytes: kLongLineBytes is 63,000,000, which is shown as 63.0 MB.
  // A peak of 126 MB for that input would be 2.00 times its size.
  table.Add("peak memory, travo import of one long line", Format("%.1f MB", memory.peakMegabytes),
            Format("%.1f MB input, %.2f times its size", static_cast<double>(memory.inputBytes) / 1e6,
                   memory.timesInput));

  std::vector<ExchangeRow> decks;
  if (!MeasureDeckImports(decks, failure)) return Failed("import of decks", failure);
  // These rows come with their name, value and detail already written, so they are added as they
  // are.
  for (const ExchangeRow& row : decks) table.Add(row.name, row.value, row.detail);

  // The full run prints only here. A failure in any step above that returns a status loses the
  // rows gathered so far, even after minutes of measuring.
  table.Print();
  return 0;
}

}  // namespace

// Gives the same rows as the end of the full run, but without a scratch drive or any of the
// measurements before them.
int RunDecksOnly() {
  FigureTable table;
  std::string failure;
  std::vector<ExchangeRow> decks;
  if (!MeasureDeckImports(decks, failure)) return Failed("import of decks", failure);
  for (const ExchangeRow& row : decks) table.Add(row.name, row.value, row.detail);
  table.Print();
  return 0;
}

// Needs no scratch drive either, since AddCodePageFigures takes no folder. Fonts that are not
// installed still leave the status at 0.
int RunCodePagesOnly() {
  FigureTable table;
  if (const int status = AddCodePageFigures(table); status != 0) return status;
  table.Print();
  return 0;
}

}  // namespace travo::bench

int main(int argc, char** argv) {
  // The view points into argv or at a literal, and both last until the program ends. No argument
  // and an empty one mean the same: the full run.
  const std::string_view part = argc > 1 ? argv[1] : "";
  if (part == "codepages") return travo::bench::RunCodePagesOnly();
  if (part == "decks") return travo::bench::RunDecksOnly();
  // "codepages" and "decks" have returned by now, so only the words that Run knows are let
  // through. Run takes any other word for the full run, so a mistyped one must stop here, before
  // minutes are spent on it.
  if (!part.empty() && part != "sound" && part != "terminal" && part != "window") {
    std::fprintf(stderr, "usage: travo_bench [sound | terminal | window | codepages | decks]\n");
    return 2;
  }
  return travo::bench::Run(part);
}
