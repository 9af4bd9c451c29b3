#include "platform/terminal/cell_writer.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/code_pages/cp437.h"

// Last: curses defines macros with common names.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace travo {
namespace {

// Terminals of today need no padding delays; "$<5>" would show as text.
std::string WithoutPadding(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return WithoutPadding(value);
}

bool FlagCapability(const char* name) { return tigetflag(name) > 0; }

std::string WithParameters(const std::string& format, int first, int second = 0) {
  if (format.empty()) return {};
  const char* result = tiparm(format.c_str(), first, second);
  return result == nullptr ? std::string() : WithoutPadding(result);
}

// ESC [ digits and semicolons m: one SGR, whose parameters can join another's.
bool IsSgr(std::string_view piece) {
  if (piece.size() < 3 || piece.substr(0, 2) != "\x1b[" || piece.back() != 'm') return false;
  return piece.substr(2, piece.size() - 3).find_first_not_of("0123456789;") == std::string_view::npos;
}

// The attribute strings one after another, with neighbouring SGRs joined
// into one ("\x1b[33m\x1b[44m" is "\x1b[33;44m").
void AppendJoined(std::string& out, const std::vector<std::string_view>& strings) {
  std::string parameters;
  const auto flush = [&] {
    if (parameters.empty()) return;
    out += "\x1b[";
    out += parameters;
    out += 'm';
    parameters.clear();
  };
  for (std::string_view text : strings) {
    // Each escape sequence of the string apart: sgr0 is "\x1b(B\x1b[m" on xterm.
    while (!text.empty()) {
      std::size_t end = text.find('\x1b', 1);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view piece = text.substr(0, end);
      text.remove_prefix(end);
      if (IsSgr(piece)) {
        const std::string_view own = piece.substr(2, piece.size() - 3);
        if (!parameters.empty()) parameters += ';';
        parameters += own.empty() ? std::string_view("0") : own;
      } else {
        flush();
        out += piece;
      }
    }
  }
  flush();
}

// The SGRs of `text` alone, the rest left out; all of it where it has none.
std::string SgrsOf(std::string_view text) {
  std::string sgrs;
  for (std::size_t start = text.find("\x1b["); start != std::string_view::npos;
       start = text.find("\x1b[", start + 1)) {
    const std::size_t end =
        text.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", start + 2);
    if (end == std::string_view::npos) break;
    const std::string_view piece = text.substr(start, end + 1 - start);
    if (IsSgr(piece)) sgrs += piece;
  }
  return sgrs.empty() ? std::string(text) : sgrs;
}

}  // namespace

CellWriter::CellWriter(TerminalStrings strings)
    : strings_(std::move(strings)), plainSgr_(SgrsOf(strings_.plain)) {}

TerminalStrings TerminalStrings::OfCurrentTerminal() {
  TerminalStrings strings;
  strings.moveTo = StringCapability("cup");
  strings.carriageReturn = StringCapability("cr");
  strings.right = StringCapability("cuf");
  strings.rightOne = StringCapability("cuf1");
  strings.toColumn = StringCapability("hpa");
  strings.clear = StringCapability("clear");
  strings.plain = StringCapability("sgr0");
  strings.home = StringCapability("home");
  strings.bold = StringCapability("bold");
  strings.blink = StringCapability("blink");
  strings.reverse = StringCapability("rev");
  strings.underline = StringCapability("smul");
  strings.exitUnderline = StringCapability("rmul");
  strings.foreground = StringCapability("setaf");
  strings.background = StringCapability("setab");
  strings.hideCursor = StringCapability("civis");
  strings.normalCursor = StringCapability("cnorm");
  constexpr std::string_view kHide = "\x1b[?25l";
  constexpr std::string_view kShow = "\x1b[?25h";
  if (strings.hideCursor == kHide && strings.normalCursor.find(kShow) != std::string::npos) {
    strings.showCursor = kShow;
  }
  strings.veryVisibleCursor = StringCapability("cvvis");
  if (strings.veryVisibleCursor == strings.normalCursor) strings.veryVisibleCursor.clear();
  strings.marginsOff = StringCapability("rmam");
  strings.marginsOn = StringCapability("smam");
  strings.autoMargin = FlagCapability("am");
  strings.lateWrap = FlagCapability("xenl");
  strings.colour = !strings.foreground.empty() && !strings.background.empty();
  const std::string setShape = StringCapability("Ss");
  const char* name = termname();
  for (int i = 0; i < static_cast<int>(strings.cursorShapes.size()); ++i) {
    const auto shape = static_cast<CursorShape>(i);
    std::string& bytes = strings.cursorShapes[static_cast<std::size_t>(i)];
    switch (ShapeControlFor(name != nullptr ? name : "", !setShape.empty())) {
      case ShapeControl::kNone: break;
      case ShapeControl::kTerminfo:
        bytes = WithParameters(setShape, DecscusrParameter(shape));
        strings.cursorShapeReset = StringCapability("Se");
        if (strings.cursorShapeReset.empty()) strings.cursorShapeReset = "\x1b[0 q";
        break;
      case ShapeControl::kDecscusr:
        bytes = "\x1b[" + std::to_string(DecscusrParameter(shape)) + " q";
        strings.cursorShapeReset = "\x1b[0 q";
        break;
      case ShapeControl::kLinuxConsole:
        bytes = "\x1b[?" + std::to_string(LinuxCursorSize(shape)) + "c";
        strings.cursorShapeReset = "\x1b[?0c";
        break;
    }
  }
  return strings;
}

void CellWriter::Forget() {
  row_ = -1;
  column_ = -1;
  wrapsToRow_ = -1;
  look_.reset();
  cursorMode_ = -1;
  modeBeforeHiding_ = -1;
  cursorShape_.reset();
  plainSetUp_ = false;
}

std::string_view CellWriter::Plain() const { return plainSetUp_ ? plainSgr_ : strings_.plain; }

void CellWriter::Clear() {
  AppendJoined(out_, {Plain()});
  plainSetUp_ = true;
  look_.reset();
  out_ += strings_.clear;
  row_ = -1;
  column_ = -1;
  wrapsToRow_ = -1;
}

std::string CellWriter::MoveBytesTo(int row, int column) const {
  if (row == row_ && column == column_) return {};
  // The next cell written goes to the start of the next row by itself.
  if (wrapsToRow_ >= 0 && row == wrapsToRow_ && column == 0) return {};
  std::string best = WithParameters(strings_.moveTo, row, column);
  const auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
  };
  if (row == 0 && column == 0) consider(strings_.home);
  if (row != row_ || column_ < 0) return best;
  consider(WithParameters(strings_.toColumn, column));
  if (column > column_) {
    consider(column - column_ == 1 ? strings_.rightOne : WithParameters(strings_.right, column - column_));
    if (column - column_ > 1) consider(WithParameters(strings_.right, column - column_));
  }
  if (!strings_.carriageReturn.empty()) {
    if (column == 0) consider(strings_.carriageReturn);
    if (column == 1 && !strings_.rightOne.empty()) consider(strings_.carriageReturn + strings_.rightOne);
    if (column > 1 && !strings_.right.empty()) {
      consider(strings_.carriageReturn + WithParameters(strings_.right, column));
    }
  }
  return best;
}

std::size_t CellWriter::MoveBytes(int row, int column) const { return MoveBytesTo(row, column).size(); }

std::optional<int> CellWriter::ColumnOn(int row) const {
  if (row != row_ || column_ < 0) return std::nullopt;
  return column_;
}

void CellWriter::MoveCursor(int row, int column) {
  if (row == row_ && column == column_) return;
  out_ += MoveBytesTo(row, column);
  row_ = row;
  column_ = column;
  wrapsToRow_ = -1;
}

bool CellWriter::AttributesFrom(const TerminalLook& from, const TerminalLook& to,
                                std::vector<std::string>& pieces) const {
  struct Attribute {
    bool TerminalLook::*flag;
    const std::string& on;
    std::string_view standardOn;
    std::string_view off;
  };
  const Attribute attributes[] = {{&TerminalLook::bold, strings_.bold, "\x1b[1m", "\x1b[22m"},
                                  {&TerminalLook::blink, strings_.blink, "\x1b[5m", "\x1b[25m"},
                                  {&TerminalLook::reverse, strings_.reverse, "\x1b[7m", "\x1b[27m"},
                                  {&TerminalLook::underline, strings_.underline, "\x1b[4m", "\x1b[24m"}};
  // A terminal whose underline ends with SGR 24 knows the SGRs that undo one
  // attribute each; a VT100 or ANSI.SYS knows only the reset.
  const bool undoesEach = strings_.exitUnderline == "\x1b[24m";
  for (const Attribute& attribute : attributes) {
    if (from.*attribute.flag == to.*attribute.flag) continue;
    if (to.*attribute.flag) {
      pieces.push_back(attribute.on);
    } else if (undoesEach && attribute.on == attribute.standardOn) {
      pieces.emplace_back(attribute.off);
    } else {
      return false;
    }
  }
  return true;
}

void CellWriter::SetLook(const TerminalLook& look) {
  if (look_ && *look_ == look) return;
  const auto addColours = [&](std::vector<std::string>& pieces, bool all) {
    if (!strings_.colour) return;
    if (all || look_->foreground != look.foreground)
      pieces.push_back(WithParameters(strings_.foreground, look.foreground));
    if (all || look_->background != look.background)
      pieces.push_back(WithParameters(strings_.background, look.background));
  };
  const auto joined = [](const std::vector<std::string>& pieces) {
    std::string bytes;
    AppendJoined(bytes, std::vector<std::string_view>(pieces.begin(), pieces.end()));
    return bytes;
  };
  // From the pen as it is, where that can be said; or from a reset.
  std::optional<std::string> change;
  if (look_) {
    std::vector<std::string> pieces;
    if (AttributesFrom(*look_, look, pieces)) {
      addColours(pieces, false);
      change = joined(pieces);
    }
  }
  std::vector<std::string> pieces = {std::string(Plain())};
  if (look.bold) pieces.push_back(strings_.bold);
  if (look.blink) pieces.push_back(strings_.blink);
  if (look.reverse) pieces.push_back(strings_.reverse);
  if (look.underline) pieces.push_back(strings_.underline);
  addColours(pieces, true);
  const std::string reset = joined(pieces);
  if (change && change->size() <= reset.size()) {
    out_ += *change;
  } else {
    out_ += reset;
    plainSetUp_ = true;
  }
  look_ = look;
}

void CellWriter::Put(int row, int column, const TerminalLook& look, char32_t glyph, bool lastCell) {
  // A terminal that wraps at once would scroll the screen after its last cell.
  const bool wrapsAtOnce = lastCell && strings_.autoMargin && !strings_.lateWrap;
  if (lastCell && !WritesLastCell()) return;
  MoveCursor(row, column);
  SetLook(look);
  if (wrapsAtOnce) out_ += strings_.marginsOff;
  AppendUtf8(out_, look.invisible ? U' ' : glyph);
  if (wrapsAtOnce) out_ += strings_.marginsOn;
  // At the right edge the cursor may wait to wrap: where it is then is not sure.
  ++column_;
  // A terminal that wraps late (xenl) waits at the right edge until the next
  // character, which it puts at the start of the next row.
  if (!lastCell && column_ == width_ && strings_.autoMargin && strings_.lateWrap) wrapsToRow_ = row + 1;
  if (lastCell || column_ >= 80) column_ = -1;
}

void CellWriter::PutPlainText(int row, int column, std::string_view text) {
  MoveCursor(row, column);
  SetLook(TerminalLook{});
  out_ += text;
  column_ = -1;
  wrapsToRow_ = -1;
}

// Not curs_set: its very visible cursor is cvvis alone, which on screen and
// tmux does not undo civis.
std::string CellWriter::ShowingBytes(int mode) const {
  if (mode <= 0) return {};
  // Where the terminal takes a shape, the shape sent after this says it all.
  if (mode == 2 && strings_.cursorShapes[0].empty())
    return strings_.normalCursor + strings_.veryVisibleCursor;
  return strings_.normalCursor;
}

void CellWriter::SetCursorMode(int mode) {
  if (mode == cursorMode_) return;
  const bool hidesOnlyVisibility = !strings_.showCursor.empty();
  if (mode == 0) {
    out_ += strings_.hideCursor;
    // Elsewhere civis may take the shape with it (the console's sets a size).
    modeBeforeHiding_ = hidesOnlyVisibility ? cursorMode_ : -1;
    if (!hidesOnlyVisibility) cursorShape_.reset();
  } else if (cursorMode_ == 0 && modeBeforeHiding_ > 0 &&
             ShowingBytes(mode) == ShowingBytes(modeBeforeHiding_)) {
    // Back as it was, shape and blinking too: cnorm again would stop xterm's
    // blinking and call for the shape once more.
    out_ += strings_.showCursor;
  } else {
    out_ += ShowingBytes(mode);
    cursorShape_.reset();
  }
  cursorMode_ = mode;
  wrapsToRow_ = -1;  // cnorm may hold more than DECTCEM; the wrap is not counted on
}

void CellWriter::SetCursorShape(CursorShape shape) {
  if (cursorMode_ == 0 || cursorShape_ == shape) return;
  out_ += strings_.cursorShapes[static_cast<std::size_t>(shape)];
  cursorShape_ = shape;
  wrapsToRow_ = -1;
}

void CellWriter::ResetCursorShape() {
  out_ += strings_.cursorShapeReset;
  cursorShape_.reset();
  wrapsToRow_ = -1;
}

std::string CellWriter::Take() { return std::exchange(out_, {}); }

}  // namespace travo
