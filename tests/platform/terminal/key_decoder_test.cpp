#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/keys/pc_key_codes.h"
#include "platform/keys/scan_codes.h"

namespace travo {
namespace {

struct Expected {
  // The flag below tells which of the two this number is, so character 72 ('H') and scan code 72
  // (cursor up) stay distinct.
  int code;  // character code, or the scan code of an extended key
  bool extended;
  bool alt;
};

Expected Ch(int code, bool alt = false) { return {code, false, alt}; }
Expected Ex(int scan, bool alt = false) { return {scan, true, alt}; }
// A character the code page lacks, which the fields refuse with a beep.
Expected Lacking() { return Ex(key::kLackingCharacter); }

// Must give the same text as the overload for Expected, since Check compares strings: cursor up is
// "ext 72" and Alt-F1 is "ext 104 alt" from either one.
std::string Describe(const PcKey& key) {
  std::string out = key.IsExtended() ? "ext " + std::to_string(key.scan) : "chr " + std::to_string(key.code);
  return out + (key.alt ? " alt" : "");
}

// A character of a code other than 0, or an extended key of a scan code other than 0.
bool WellFormed(const PcKey& key) { return (key.code != 0) != (key.scan != 0); }

std::string Describe(const Expected& e) {
  return (e.extended ? "ext " : "chr ") + std::to_string(e.code) + (e.alt ? " alt" : "");
}

// Everything the bytes give once the escape delay has passed, on a machine
// of code page `codePage`.
std::vector<std::string> DecodeAll(std::string_view bytes, int codePage = 437) {
  std::string problem;
  const std::optional<CodePage> page = MakeCodePage(codePage, problem);
  EXPECT_TRUE(page.has_value()) << problem;
  // The failed expectation above does not end the function, so this return keeps the empty
  // optional from being dereferenced.
  if (!page) return {};
  KeyDecoder decoder(*page);
  // Fed at 0 and read at 1.0, well past the escape delay, so a sequence cut short is settled here
  // instead of waiting for more bytes.
  decoder.Feed(bytes, 0.0);
  std::vector<std::string> keys;
  while (auto key = decoder.Next(1.0)) {
    EXPECT_TRUE(WellFormed(*key)) << Describe(*key);
    keys.push_back(Describe(*key));
  }
  return keys;
}

struct Case {
  // A string made from a literal ends at the first NUL, so a row that sends a zero byte has to
  // build its string by count.
  std::string bytes;
  std::vector<Expected> keys;
};

// No state passes from one row to the next, so rows can be added or reordered freely.
void Check(const std::vector<Case>& cases, int codePage = 437) {
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (const Expected& e : c.keys) expected.push_back(Describe(e));
    EXPECT_EQ(DecodeAll(c.bytes, codePage), expected)
        << "bytes " << testing::PrintToString(c.bytes) << " in " << codePage;
  }
}

TEST(KeyDecoderTest, CharactersAndControlKeys) {
  // CR followed by LF counts as one Enter, but LF followed by CR is two keys, 10 and 13. A zero
  // byte cannot be a character key, so it arrives as extended key 3.
  Check({
      {"a", {Ch('a')}},
      {"Z~ ", {Ch('Z'), Ch('~'), Ch(' ')}},
      {"\r", {Ch(13)}},
      // The terminal sends CR for Enter; LF is Ctrl-J.
      {"\n", {Ch(10)}},
      {"\r\n", {Ch(13)}},
      {"\n\r", {Ch(10), Ch(13)}},
      {"\r\r", {Ch(13), Ch(13)}},
      {"\x7f", {Ch(8)}},
      {"\x08", {Ch(8)}},
      {"\t", {Ch(9)}},
      {"\x01", {Ch(1)}},
      {"\x1a", {Ch(26)}},
      {std::string(1, '\0'), {Ex(3)}},
      {"\x1b", {Ch(27)}},
      {"\x1b\x1b", {Ch(27), Ch(27)}},
      {"\x1b[Z", {Ex(15)}},
  });
}

TEST(KeyDecoderTest, FunctionKeysInEveryForm) {
  // F1 to F10 start at 59 plain, 84 with Shift, 94 with Ctrl and 104 with Alt; F11 and F12 lie
  // apart, from 133 on. The modifier parameter is 1 plus Shift 1, Alt 2, Ctrl 4, so in "1;5Q" the
  // 5 means Ctrl and F2 gives 94 + 1 = 95.
  Check({
      {"\x1bOP", {Ex(59)}},
      {"\x1bOQ", {Ex(60)}},
      {"\x1bOR", {Ex(61)}},
      {"\x1bOS", {Ex(62)}},
      {"\x1b[11~", {Ex(59)}},
      {"\x1b[12~", {Ex(60)}},
      {"\x1b[13~", {Ex(61)}},
      {"\x1b[14~", {Ex(62)}},
      {"\x1b[15~", {Ex(63)}},
      {"\x1b[17~", {Ex(64)}},
      {"\x1b[18~", {Ex(65)}},
      {"\x1b[19~", {Ex(66)}},
      {"\x1b[20~", {Ex(67)}},
      {"\x1b[21~", {Ex(68)}},
      {"\x1b[23~", {Ex(133)}},
      {"\x1b[24~", {Ex(134)}},
      {"\x1b[[A", {Ex(59)}},
      {"\x1b[[B", {Ex(60)}},
      {"\x1b[[E", {Ex(63)}},
      {"\x1b[P", {Ex(59)}},
      // Shift, Ctrl and Alt in the xterm, old xterm, rxvt and console forms.
      {"\x1b[1;2P", {Ex(84)}},
      {"\x1b[1;5Q", {Ex(95)}},
      {"\x1b[1;3R", {Ex(106, true)}},
      {"\x1bO2S", {Ex(87)}},
      {"\x1b[15;2~", {Ex(88)}},
      {"\x1b[21;5~", {Ex(103)}},
      {"\x1b[17;3~", {Ex(109, true)}},
      {"\x1b[23;2~", {Ex(135)}},
      {"\x1b[24;5~", {Ex(138)}},
      {"\x1b[24;3~", {Ex(140, true)}},
      {"\x1b[25~", {Ex(86)}},
      {"\x1b[34~", {Ex(93)}},
      {"\x1b[11^", {Ex(94)}},
      {"\x1b[21^", {Ex(103)}},
      {"\x1b[1;9P", {Ex(104, true)}},
      {"\x1b\x1bOP", {Ex(104, true)}},
      {"\x1b\x1b[21~", {Ex(113, true)}},
  });
}

TEST(KeyDecoderTest, CursorAndEditingKeys) {
  // Shift leaves these keys as they are: "1;2A" gives 72 like a plain cursor up. Alt adds 80 to
  // the plain scan code, as in 72 to 152, while the Ctrl codes follow no common step. The last
  // rows are numeric keypad keys, which arrive as characters.
  Check({
      {"\x1b[A", {Ex(72)}},
      {"\x1bOA", {Ex(72)}},
      {"\x1b[B", {Ex(80)}},
      {"\x1bOB", {Ex(80)}},
      {"\x1b[C", {Ex(77)}},
      {"\x1b[D", {Ex(75)}},
      {"\x1b[H", {Ex(71)}},
      {"\x1bOH", {Ex(71)}},
      {"\x1b[1~", {Ex(71)}},
      {"\x1b[7~", {Ex(71)}},
      {"\x1b[F", {Ex(79)}},
      {"\x1bOF", {Ex(79)}},
      {"\x1b[4~", {Ex(79)}},
      {"\x1b[8~", {Ex(79)}},
      {"\x1b[5~", {Ex(73)}},
      {"\x1b[6~", {Ex(81)}},
      {"\x1b[2~", {Ex(82)}},
      {"\x1b[3~", {Ex(83)}},
      {"\x1b[E", {Ex(76)}},
      {"\x1bOE", {Ex(76)}},
      {"\x1b[G", {Ex(76)}},
      {"\x1b[1;2A", {Ex(72)}},
      {"\x1b[a", {Ex(72)}},
      {"\x1b[2$", {Ex(82)}},
      {"\x1b[1;5A", {Ex(141)}},
      {"\x1b[1;5B", {Ex(145)}},
      {"\x1b[1;5C", {Ex(116)}},
      {"\x1b[1;5D", {Ex(115)}},
      {"\x1b[1;5H", {Ex(119)}},
      {"\x1b[1;5F", {Ex(117)}},
      {"\x1b[5;5~", {Ex(132)}},
      {"\x1b[6;5~", {Ex(118)}},
      {"\x1b[2;5~", {Ex(146)}},
      {"\x1b[3;5~", {Ex(147)}},
      {"\x1bOa", {Ex(141)}},
      {"\x1bOd", {Ex(115)}},
      {"\x1b[2^", {Ex(146)}},
      {"\x1b[1;3A", {Ex(152, true)}},
      {"\x1b[1;3B", {Ex(160, true)}},
      {"\x1b[1;3C", {Ex(157, true)}},
      {"\x1b[1;3D", {Ex(155, true)}},
      {"\x1b[1;3H", {Ex(151, true)}},
      {"\x1b[1;3F", {Ex(159, true)}},
      {"\x1b[5;3~", {Ex(153, true)}},
      {"\x1b[6;3~", {Ex(161, true)}},
      {"\x1b[2;3~", {Ex(162, true)}},
      {"\x1b[3;3~", {Ex(163, true)}},
      {"\x1b\x1b[A", {Ex(152, true)}},
      {"\x1b\x1bOB", {Ex(160, true)}},
      {"\x1bOM", {Ch(13)}},
      {"\x1bOp", {Ch('0')}},
      {"\x1bOy", {Ch('9')}},
      {"\x1bOk", {Ch('+')}},
  });
}

TEST(KeyDecoderTest, AltWithLettersDigitsAndSigns) {
  std::vector<Case> cases;
  // Scan codes run on along a keyboard row, so the first key's code is enough: 'w' is 16 + 1 = 17,
  // 'm' is 44 + 6 = 50.
  const std::pair<const char*, int> rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  for (const auto& [letters, firstScan] : rows) {
    for (int i = 0; letters[i] != '\0'; ++i) {
      cases.push_back({std::string("\x1b") + letters[i], {Ex(firstScan + i, true)}});
      // Subtracting 32 gives the ASCII capital; Alt with a capital must be the same key as with
      // the small letter.
      cases.push_back({std::string("\x1b") + static_cast<char>(letters[i] - 32), {Ex(firstScan + i, true)}});
    }
  }
  // Alt-1 is 120 and Alt-9 is 128. Zero comes after nine on the keyboard, so it gets 129 and a row
  // of its own below.
  for (int digit = 1; digit <= 9; ++digit) {
    cases.push_back({"\x1b" + std::to_string(digit), {Ex(119 + digit, true)}});
  }
  // The literal is split because a hex escape takes in every hex digit that follows it; unsplit,
  // the 0 would become part of the escape.
  cases.push_back(
      {"\x1b"
       "0",
       {Ex(129, true)}});
  cases.push_back({"\x1b-", {Ex(130, true)}});
  cases.push_back({"\x1b=", {Ex(131, true)}});
  cases.push_back({"\x1b\r", {Ex(28, true)}});
  cases.push_back({"\x1b\x7f", {Ex(14, true)}});
  // The exclamation mark keeps its character code and only gains the Alt flag, as does the
  // accented letter in the next row.
  cases.push_back({"\x1b!", {Ch('!', true)}});
  cases.push_back({"\x1b\xc3\xa9", {Ch(130, true)}});
  // Once the delay is over, a bare introducer is taken as Alt with that key. The O row gives 24,
  // the same code the letter table yields: 16 + 8.
  cases.push_back({"\x1b[", {Ex(26, true)}});  // nothing followed
  cases.push_back({"\x1bO", {Ex(24, true)}});
  // Two forms that spell out the character code. Here the code comes first and the modifier
  // second; in the next two rows the modifier precedes the code, so "3;109" is Alt-M and "5;97" is
  // Ctrl-A, character 1.
  cases.push_back({"\x1b[97;3u", {Ex(30, true)}});
  cases.push_back({"\x1b[27;3;109~", {Ex(50, true)}});
  cases.push_back({"\x1b[27;5;97~", {Ch(1)}});
  Check(cases);
}

TEST(KeyDecoderTest, Utf8CharactersTheCodePageHasAndLacks) {
  Check({
      {"\xc3\xa9", {Ch(130)}},                   // e acute
      {"\xc3\x89", {Ch(144)}},                   // E acute
      {"\xc3\xb1\xc3\xbc", {Ch(164), Ch(129)}},  // n tilde, u diaeresis
      {"\xe2\x96\x91", {Ch(176)}},               // light shade
      {"\xce\xb2", {Ch(225)}},                   // beta typed for the sharp s
      {"\xe2\x82\xac", {Lacking()}},             // euro sign
      {"\xe2\x98\xba", {Lacking()}},             // the glyph of code 1 is not Ctrl-A
      {"\xf0\x9f\x98\x80x", {Lacking(), Ch('x')}},
      {"\x1b[233u", {Ch(130)}},
      {"\xd0\xba", {Lacking()}},  // Cyrillic ka
  });
}

TEST(KeyDecoderTest, Utf8CharactersArriveAsTheBytesOfTheMachinesCodePage) {
  Check(
      {
          {"\xd0\xba\xd0\x9a", {Ch(0xAA), Ch(0x8A)}},  // ka, Ka
          {"\xd1\x91", {Ch(0xF1)}},                    // yo
          {"\xe2\x95\x94", {Ch(0xC9)}},                // a double frame corner, where 437 has it
          {"\xc3\xa9", {Lacking()}},                   // e acute, which 866 lacks
          {"\x1b\xd0\xba", {Ch(0xAA, true)}},
      },
      866);
  Check(
      {
          {"\xce\xb3\xce\x93", {Ch(0x9A), Ch(0x82)}},  // gamma, Gamma
          {"\xce\xac", {Ch(0xE1)}},                    // alpha with tonos
          {"\xce\xb2", {Ch(0x99)}},                    // beta is beta here, not the sharp s
      },
      737);
  Check({{"\xc5\x82\xc5\xbc", {Ch(0x88), Ch(0xBE)}}}, 852);  // l stroke, z dot
  // Romanian s and t with a comma below, as the cedilla letters 852 has.
  Check({{"\xc8\x99\xc8\x98\xc8\x9b\xc8\x9a", {Ch(0xAD), Ch(0xB8), Ch(0xEE), Ch(0xDD)}}}, 852);
}

// Bytes that are no UTF-8 (a terminal in Latin-1 sends é as E9) are
// characters the program cannot read: each is refused aloud, not dropped.
TEST(KeyDecoderTest, GarbageIsRefusedAndDecodingGoesOn) {
  Check({
      {"\xff"
       "a",
       {Lacking(), Ch('a')}},
      {"\xe9t\xe9", {Lacking(), Ch('t'), Lacking()}},
      {"\x80\xbf"
       "b",
       {Lacking(), Lacking(), Ch('b')}},
      {"\xc3(", {Lacking(), Ch('(')}},
      {"\xe2\x96", {Lacking(), Lacking()}},
      {"\xc0\xaf"
       "c",
       {Lacking(), Lacking(), Ch('c')}},
      {"\x1b[\x01", {Ch(1)}},
      {"\x1b[<0;10;5M"
       "d",
       {Ch('d')}},
      {"\x1b[I\x1b[O", {}},
      {"\x1b[12;40R\x1b[?1;2c", {}},  // answers to queries, not keys
      {"\x1b[99~\x1b[A", {Ex(72)}},
      {"\x1b[99999999999999999999~e", {Ch('e')}},
      {"\x1b[1;5", {}},
      {"\x1b[" + std::string(100, '1') + ";5~f", {Ch('f')}},
      {"\x1bO" + std::string(60, '2') + "Pg", {Ch('g')}},
      {"ab\x1b[Ac", {Ch('a'), Ch('b'), Ex(72), Ch('c')}},
  });
}

TEST(KeyDecoderTest, LoneEscapeWaitsForTheDelay) {
  const CodePage page = MakeDefaultCodePage();
  KeyDecoder decoder(page);
  decoder.Feed("\x1b", 10.0);
  EXPECT_FALSE(decoder.Next(10.0).has_value());
  // No key at 0.02 after the byte but one at 0.03: together these times hold kEscapeDelay between
  // the two, so a change of the constant beyond that range fails here.
  EXPECT_FALSE(decoder.HasKey(10.02));
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_NEAR(*decoder.Deadline(), 10.0 + KeyDecoder::kEscapeDelay, 1e-9);
  const auto key = decoder.Next(10.03);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(*key, CharacterKey(27));
  // Once the escape is handed out nothing is pending, so there must be no deadline left for a
  // caller to wait on.
  EXPECT_FALSE(decoder.Deadline().has_value());
  EXPECT_FALSE(decoder.Next(20.0).has_value());
}

TEST(KeyDecoderTest, SequencesSplitAcrossReads) {
  const CodePage page = MakeDefaultCodePage();
  KeyDecoder decoder(page);
  decoder.Feed("\x1b", 0.0);
  decoder.Feed("[", 0.01);
  decoder.Feed("1;5", 0.02);
  // The escape byte is now 0.03 old, enough for a lone one to be given out in the test above. It
  // is still held, so the wait counts from the latest bytes, not from the first.
  EXPECT_FALSE(decoder.HasKey(0.03));
  decoder.Feed("A", 0.03);
  auto key = decoder.Next(0.03);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(Describe(*key), "ext 141");

  // The first byte of a two-byte character waits for its second across reads too.
  decoder.Feed("\xc3", 1.0);
  decoder.Feed("\xa9", 1.01);
  key = decoder.Next(1.01);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(Describe(*key), "chr 130");
}

TEST(KeyDecoderTest, ByteAfterTheDelayDoesNotMakeAnAltKey) {
  const CodePage page = MakeDefaultCodePage();
  KeyDecoder decoder(page);
  decoder.Feed("\x1b", 0.0);
  // Feed itself has to notice that the delay ran out before this byte; joined to the old escape,
  // the x would come out as Alt-X, extended 45.
  decoder.Feed("x", 0.5);  // nobody asked in between
  std::vector<std::string> keys;
  while (auto key = decoder.Next(0.5)) keys.push_back(Describe(*key));
  EXPECT_EQ(keys, (std::vector<std::string>{"chr 27", "chr 120"}));
}

// Empties the caller's decoder as of the given time. Unlike DecodeAll it leaves the decoder
// usable, so a test can go on feeding it.
std::vector<std::string> Take(KeyDecoder& decoder, double now) {
  std::vector<std::string> keys;
  while (auto key = decoder.Next(now)) keys.push_back(Describe(*key));
  return keys;
}

// Like a PC keyboard buffer: what comes while it is full is lost, whole
// keys at a time, and the keys after it are read as usual.
TEST(KeyDecoderTest, TypeAheadIsBounded) {
  const std::vector<std::string> full(KeyDecoder::kTypeAhead, "chr 97");
  const CodePage page = MakeDefaultCodePage();
  KeyDecoder decoder(page);
  // Nothing is read while this goes in, so the surplus has to be discarded on arrival.
  decoder.Feed(std::string(100000, 'a'), 0.0);
  EXPECT_EQ(decoder.KeysWaiting(), KeyDecoder::kTypeAhead);
  EXPECT_EQ(Take(decoder, 1.0), full);

  // The arrow key at the end of each piece finds the buffer full. Neither its key nor stray
  // characters from its bytes may turn up among the letters.
  for (int piece = 0; piece < 50; ++piece) decoder.Feed(std::string(999, 'a') + "\x1b[A", 2.0);
  EXPECT_EQ(Take(decoder, 3.0), full);

  // The buffer fills in the middle of a sequence; the sequence is dropped whole.
  decoder.Feed(std::string(KeyDecoder::kTypeAhead, 'a') + "\x1b[1;5", 4.0);
  // The D ends the sequence begun in the previous feed. The decoder must still follow that
  // sequence although it cannot store the key, or the D would later pass for a letter.
  decoder.Feed("Dz", 4.0);
  EXPECT_EQ(Take(decoder, 5.0), full);
  // Taking the keys has made room, so both of these are stored again.
  decoder.Feed("q\x1b[B", 6.0);
  EXPECT_EQ(Take(decoder, 7.0), (std::vector<std::string>{"chr 113", "ext 80"}));
}

TEST(KeyDecoderTest, KeysAfterAMarkCanBeDropped) {
  const CodePage page = MakeDefaultCodePage();
  KeyDecoder decoder(page);
  decoder.Feed("ab", 0.0);
  // The mark is simply the number of keys waiting, so it holds only as long as none are taken out
  // before the drop.
  const std::size_t kept = decoder.KeysWaiting();
  // The trailing escape is not a key yet. The drop has to discard it as well, or it would leave a
  // deadline behind and surface later as character 27.
  decoder.Feed("cd\x1b", 0.0);
  decoder.DropKeysAfter(kept);
  EXPECT_FALSE(decoder.Deadline().has_value());
  EXPECT_EQ(Take(decoder, 1.0), (std::vector<std::string>{"chr 97", "chr 98"}));
  decoder.Feed("e", 2.0);
  EXPECT_EQ(Take(decoder, 2.0), (std::vector<std::string>{"chr 101"}));
}

TEST(KeyDecoderTest, RandomBytesNeverStickTheDecoder) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const CodePage page = MakeDefaultCodePage();
  KeyDecoder decoder(page);
  double now = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      // Mostly the bytes sequences are made of, so that parsing goes deep.
      const char alphabet[] = "\x1b[O;0123456789~ABCDPu^$\xc3\xa9\xe2\x96\xff\r\x7f";
      // One byte in three is fully random. The subtraction leaves out the literal's closing NUL.
      bytes.push_back(random() % 3 == 0 ? static_cast<char>(random())
                                        : alphabet[random() % (sizeof alphabet - 1)]);
    }
    // Steps of 0 to 0.03 seconds fall on both sides of the escape delay, so sequences are
    // sometimes continued and sometimes cut off.
    now += static_cast<double>(random() % 4) * 0.01;
    decoder.Feed(bytes, now);
    while (auto key = decoder.Next(now)) {
      ASSERT_TRUE(WellFormed(*key)) << Describe(*key);
    }
    if (auto deadline = decoder.Deadline()) {
      // The newest bytes came in at this very time, so no wait may reach further than one full
      // delay from it.
      ASSERT_LE(*deadline, now + KeyDecoder::kEscapeDelay + 1e-9);
    }
  }
  // A full second lets whatever the last round left unfinished run out; otherwise the arrow
  // sequence below could be read as its continuation.
  now += 1;
  while (decoder.Next(now)) {
  }
  decoder.Feed("\x1b[A", now);
  const auto key = decoder.Next(now);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(Describe(*key), "ext 72");
  EXPECT_FALSE(decoder.Deadline().has_value());
}

// An input method's combining mark after its letter makes the composed
// letter where the page holds it; a mark that composes to nothing the page
// has is refused as a character it lacks.
TEST(KeyDecoderTest, ACombiningMarkComposesWithTheLetterBeforeIt) {
  Check(
      {
          {"e\xcc\x81", {Ch(0x82)}},  // e and acute: é
          {"cafe\xcc\x81", {Ch('c'), Ch('a'), Ch('f'), Ch(0x82)}},
          {"E\xcc\x81t\xcc\x81", {Ch(0x90), Ch('t'), Lacking()}},  // É, then no t acute
          {"\xcc\x81", {Lacking()}},                               // no letter before it
          {"\x1b[A\xcc\x81", {Ex(72), Lacking()}},                 // a key, not a letter
          {"o\xcc\x88\xcc\x81", {Ch(0x94), Lacking()}},            // ö, then no ö acute in 850
      },
      850);
  Check({{"\xd0\xb8\xcc\x86", {Ch(0xA9)}}}, 866);  // и and breve: й
}

TEST(KeyDecoderTest, AMarkComposesOnlyWithALetterStillWaiting) {
  const std::optional<CodePage> western = []() {
    std::string problem;
    return MakeCodePage(850, problem);
  }();
  ASSERT_TRUE(western.has_value());
  KeyDecoder decoder(*western);
  decoder.Feed("e", 0.0);
  decoder.Feed("\xcc\x81", 0.001);  // in a read of its own
  EXPECT_EQ(decoder.Next(1.0), CharacterKey(0x82));
  EXPECT_FALSE(decoder.Next(1.0).has_value());
  decoder.Feed("e", 2.0);
  EXPECT_EQ(decoder.Next(2.0), CharacterKey('e'));
  decoder.Feed("\xcc\x81", 2.1);  // the letter already read: the mark alone
  EXPECT_EQ(decoder.Next(2.1), ExtendedKey(key::kLackingCharacter));
}

}  // namespace
}  // namespace travo
