#include "support/screen_case.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "support/screen_case_colours.h"
#include "support/screen_case_keys.h"
#include "support/screen_case_screen.h"
#include "support/virtual_platform.h"
#include "travo/shell/start_up.h"

namespace travo::testing {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWhole(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct Line {
  std::vector<std::string> words;
  std::string text;
};

// The lines of a setup or expect file that say something, split into words.
std::vector<Line> Lines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(" \t\r") + 1);
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string word; split >> word;) words.push_back(word);
    if (!words.empty() && words[0][0] != '#') lines.push_back({words, line});
  }
  return lines;
}

// The drive folders a case brings: files/ is drive C:, drive-A/ to drive-F/
// the others. Git keeps no empty folder, so a `.keep` file inside one is not copied.
void CopyDriveFiles(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else if (entry.path().filename() != ".keep") {
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
  }
}

// "ONE\x01TWO" with \xHH, \r, \n, \t, \\ and \" escapes, in double quotes.
std::optional<std::string> Unquote(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  text = text.substr(1, text.size() - 2);
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes.push_back(text[i]);
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case 'r': bytes.push_back('\r'); break;
      case 'n': bytes.push_back('\n'); break;
      case 't': bytes.push_back('\t'); break;
      case '\\': bytes.push_back('\\'); break;
      case '"': bytes.push_back('"'); break;
      case 'x': {
        if (i + 2 >= text.size()) return std::nullopt;
        const std::string hex(text.substr(i + 1, 2));
        char* end = nullptr;
        const long value = std::strtol(hex.c_str(), &end, 16);
        if (hex.size() != 2 || *end != '\0') return std::nullopt;
        bytes.push_back(static_cast<char>(value));
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return bytes;
}

std::string Quote(std::string_view bytes) {
  std::string text = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte >= 32 && byte < 127) {
      text += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      text += hex;
    }
  }
  return text + "\"";
}

struct Machine {
  std::string commandLine;
  AttrNaming colours = AttrNaming::kDistinctColours;
};

const char* const kColourFiles[] = {"TRAVO.CLY", "TRAVO.CLN"};

// The distinct colours come in as the colour file, for the colour and the
// monochrome display alike, unless the case asks for the default colours or
// brings a colour file of its own.
void GiveColours(const fs::path& folder, VirtualPlatform& vp, Machine& machine) {
  for (const char* name : kColourFiles) {
    if (fs::exists(folder / "files" / name)) machine.colours = AttrNaming::kHex;
  }
  if (!fs::is_directory(vp.DriveFolder('C'))) machine.colours = AttrNaming::kHex;  // no drive C:, no file
  if (machine.colours != AttrNaming::kDistinctColours) return;
  for (const char* name : kColourFiles) WriteWhole(vp.DriveFolder('C') / name, DistinctColourFileText());
}

// The `setup` file: "args <command line>", "clock 2026-12-22 10:24:00", "no-drive B",
// "colours default".
std::string SetUpMachine(const fs::path& folder, VirtualPlatform& vp, Machine& machine) {
  vp.SetClock(2026, 12, 22, 10, 24, 0);
  if (fs::is_directory(folder / "files")) CopyDriveFiles(folder / "files", vp.DriveFolder('C'));
  for (char drive = 'A'; drive <= 'F'; ++drive) {
    const fs::path extra = folder / ("drive-" + std::string(1, drive));
    if (fs::is_directory(extra)) CopyDriveFiles(extra, vp.DriveFolder(drive));
  }
  const auto setup = ReadWhole(folder / "setup");
  for (const auto& [words, line] : Lines(setup.value_or(""))) {
    if (words[0] == "args") {
      machine.commandLine = line.substr(line.find("args") + 4);
      machine.commandLine.erase(0, machine.commandLine.find_first_not_of(' '));
    } else if (words[0] == "clock" && words.size() == 3) {
      int year = 0, month = 0, day = 0, hour = 0, minute = 0;
      double second = 0;
      if (std::sscanf(words[1].c_str(), "%d-%d-%d", &year, &month, &day) != 3 ||
          std::sscanf(words[2].c_str(), "%d:%d:%lf", &hour, &minute, &second) != 3) {
        return "setup: the clock is written 2026-12-22 10:24:00";
      }
      vp.SetClock(year, month, day, hour, minute, second);
    } else if (words[0] == "no-drive" && words.size() == 2 && words[1].size() == 1 && words[1][0] >= 'A' &&
               words[1][0] <= 'F') {
      vp.RemoveDrive(words[1][0]);
    } else if (words[0] == "colours" && words.size() == 2 && words[1] == "default") {
      machine.colours = AttrNaming::kHex;
    } else {
      return "setup: cannot read \"" + words[0] + "\" (args, clock, no-drive, colours default)";
    }
  }
  GiveColours(folder, vp, machine);
  return "";
}

struct Outcome {
  std::optional<int> exitStatus;  // set when the program ended by itself
  std::string thrown;
};

Outcome Play(VirtualPlatform& vp, const KeyScript& script, const Machine& machine) {
  for (const PcKey& key : script.batches.front().keys) vp.Press(key);
  std::size_t next = 1;
  vp.OnScriptEmpty([&](VirtualPlatform& p) {
    if (next >= script.batches.size()) return false;
    const KeyBatch& batch = script.batches[next++];
    for (const PcKey& key : batch.keys) p.PressAt(p.MonotonicSeconds() + batch.pause, key);
    return true;
  });
  vp.SetIdleLimit(script.finalPause);
  Outcome outcome;
  try {
    outcome.exitStatus = RunTrainer(vp.Parts(), machine.commandLine);
  } catch (const ScenarioEnd&) {
  } catch (const std::exception& e) {
    outcome.thrown = e.what();
  }
  vp.OnScriptEmpty(nullptr);
  return outcome;
}

// The `expect` file: "beeps 2", "exit 0", "cursor 3 25", "file C:MINE.LST "ONE\x01"", "no-file C:A1.LST".
std::vector<std::string> CheckExpectations(const std::string& text, VirtualPlatform& vp,
                                           const Outcome& outcome) {
  std::vector<std::string> failures;
  const VideoMemory& screen = vp.Snapshot();
  auto drivePath = [&](const std::string& name) -> std::optional<fs::path> {
    if (name.size() < 3 || name[1] != ':' || name[0] < 'A' || name[0] > 'F') return std::nullopt;
    return vp.DriveFolder(name[0]) / name.substr(2);
  };
  for (const auto& [words, line] : Lines(text)) {
    const std::string& what = words[0];
    if (what == "beeps" && words.size() == 2) {
      if (std::to_string(vp.BeepCount()) != words[1]) {
        failures.push_back("expected " + words[1] + " beeps, heard " + std::to_string(vp.BeepCount()));
      }
    } else if (what == "exit" && words.size() == 2) {
      if (!outcome.exitStatus) {
        failures.push_back("expected the program to end with status " + words[1] + "; it was still running");
      } else if (std::to_string(*outcome.exitStatus) != words[1]) {
        failures.push_back("expected exit status " + words[1] + ", got " +
                           std::to_string(*outcome.exitStatus));
      }
    } else if (what == "cursor" && words.size() == 3) {
      const std::string at = std::to_string(screen.cursorRow) + " " + std::to_string(screen.cursorColumn);
      const std::string want = words[1] + " " + words[2];
      if (at != want) failures.push_back("expected the cursor at " + want + ", it is at " + at);
    } else if ((what == "file" && words.size() >= 3) || (what == "no-file" && words.size() == 2)) {
      const auto path = drivePath(words[1]);
      if (!path) {
        failures.push_back("expect: a file is named with its drive, as C:NAME.LST");
        continue;
      }
      const auto bytes = ReadWhole(*path);
      if (what == "no-file") {
        if (fs::exists(*path)) failures.push_back("expected no file " + words[1] + ", it is there");
        continue;
      }
      const std::size_t quote = line.find('"');
      const auto want = quote == std::string::npos ? std::nullopt : Unquote(line.substr(quote));
      if (!want) {
        failures.push_back("expect: the bytes of " + words[1] + " go in double quotes with \\xHH escapes");
      } else if (!bytes) {
        failures.push_back("expected a file " + words[1] + ", there is none");
      } else if (*bytes != *want) {
        failures.push_back(words[1] + " holds " + Quote(*bytes) + ", expected " + Quote(*want));
      }
    } else {
      failures.push_back("expect: cannot read \"" + what + "\" (beeps, exit, cursor, file, no-file)");
    }
  }
  return failures;
}

// Compares one expected file; in update mode a differing one is written as <name>.actual.
void CheckFile(const fs::path& expectedPath, const std::string& actualText, const std::string& difference,
               bool update, std::vector<std::string>& failures) {
  const fs::path actualPath = fs::path(expectedPath).concat(".actual");
  if (difference.empty()) {
    std::error_code ignored;
    fs::remove(actualPath, ignored);
    return;
  }
  std::string report = expectedPath.string() + ":\n" + difference;
  if (update) {
    WriteWhole(actualPath, actualText);
    report += "Wrote " + actualPath.string() + "; look at\n  diff " + expectedPath.string() + " " +
              actualPath.string() + "\nand move it into place if the new screen is right.\n";
  } else {
    report += "(TRAVO_SCREEN_UPDATE=1 writes what the program showed beside it as " +
              actualPath.filename().string() + ")\n";
  }
  failures.push_back(report);
}

}  // namespace

std::vector<fs::path> FindScreenCases(const fs::path& root) {
  std::vector<fs::path> cases;
  std::error_code error;
  for (const auto& area : fs::directory_iterator(root, error)) {
    if (!area.is_directory()) continue;
    for (const auto& folder : fs::directory_iterator(area.path())) {
      if (folder.is_directory() && fs::exists(folder.path() / "keys")) cases.push_back(folder.path());
    }
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

std::string ScreenCaseName(const fs::path& root, const fs::path& folder) {
  std::string name = fs::relative(folder, root).generic_string();
  const std::size_t slash = name.find('/');
  if (slash != std::string::npos) name.replace(slash, 1, "__");
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
  }
  return name;
}

std::vector<std::string> PlayScreenCase(const fs::path& folder, bool update) {
  const auto keysText = ReadWhole(folder / "keys");
  if (!keysText) return {"no keys file in " + folder.string()};
  const KeyScript script = ParseKeyScript(*keysText);
  if (!script.error.empty()) return {(folder / "keys").string() + ": " + script.error};

  VirtualPlatform vp;
  Machine machine;
  if (std::string problem = SetUpMachine(folder, vp, machine); !problem.empty()) return {problem};
  const Outcome outcome = Play(vp, script, machine);
  std::vector<std::string> failures;
  if (!outcome.thrown.empty()) failures.push_back("the program threw: " + outcome.thrown);
  // A sound holds the program: what it had drawn must be on the screen first.
  for (const SoundEvent& sound : vp.Sounds()) {
    if (!sound.screenShown) {
      failures.push_back("a sound at " + std::to_string(sound.at) + " s began before the screen was shown");
    }
  }
  const VideoMemory& screen = vp.Snapshot();

  const fs::path screenPath = folder / "screen";
  const auto expectedScreen = ReadWhole(screenPath);
  const std::string screenText = ScreenFileText(screen);
  if (!expectedScreen && !update) {
    failures.push_back("no expected screen " + screenPath.string() +
                       "; TRAVO_SCREEN_UPDATE=1 writes screen.actual");
  } else {
    CheckFile(screenPath, screenText,
              expectedScreen ? CompareScreen(*expectedScreen, screen) : "there is no expected screen yet\n",
              update, failures);
  }
  if (const auto attrs = ReadWhole(folder / "attrs")) {
    CheckFile(folder / "attrs", AttrFileText(screen, *attrs, machine.colours),
              CompareAttrs(*attrs, screen, machine.colours), update, failures);
  }
  if (const auto expect = ReadWhole(folder / "expect")) {
    for (std::string& failure : CheckExpectations(*expect, vp, outcome))
      failures.push_back(std::move(failure));
  }
  return failures;
}

}  // namespace travo::testing
