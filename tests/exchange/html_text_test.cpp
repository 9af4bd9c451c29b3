/*
 * Runs PlainTextFromHtml over small fragments and compares the whole result, so removing tags,
 * decoding entities and joining blanks are checked together. Each row stands alone, and its input
 * doubles as the failure label. A stray "<" or an unknown entity must come through as written,
 * while an unclosed script element takes the rest of the text with it.
 */
#include "exchange/html_text.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

TEST(HtmlTextTest, RemovesTagsAndDecodesTheCommonEntities) {
  struct Case {
    const char* html;
    const char* expected;
  };
  // Decoding is one pass: "&amp;amp;" gives "&amp;" and not "&", and the "<b>" made from
  // "&lt;b&gt;" is not removed as a tag. 1114112 is 0x110000, one past the last Unicode code
  // point, so it stays as written, like the surrogate D800.
  const Case cases[] = {
      {"<b>mai</b>son", "maison"},
      {"<div>chat</div>", "chat"},
      {"one<br>two<BR/>three<br />four", "one two three four"},
      {"<span style=\"color: red\">rouge</span>", "rouge"},
      {"<!-- note -->mot", "mot"},
      {"fish &amp; chips", "fish & chips"},
      {"&lt;b&gt; is bold", "<b> is bold"},
      {"&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"},
      {"a&nbsp;b&#160;c\xC2\xA0"
       "d",
       "a b c d"},
      {"&#233;t&#xE9;", "\xC3\xA9t\xC3\xA9"},
      {"&#x263A;", "\xE2\x98\xBA"},
      {"a < b", "a < b"},
      {"x <unclosed", "x <unclosed"},
      {"AT&T", "AT&T"},
      {"caf&eacute; &ccedil;a &uuml;ber&hellip;",
       "caf\xC3\xA9 \xC3\xA7"
       "a \xC3\xBC"
       "ber\xE2\x80\xA6"},
      {"&Eacute;t&eacute; &AElig; &yuml; &euro; &ndash; &rsquo; &oelig;",
       "\xC3\x89t\xC3\xA9 \xC3\x86 \xC3\xBF \xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x99 \xC5\x93"},
      {"&EACUTE; &eacute &nosuch;", "&EACUTE; &eacute &nosuch;"},  // names are matched as written
      {"<div>a</div><div>b</div>", "a b"},
      {"<p>un</p>\n  <p>deux</p><li>trois", "un deux trois"},
      {"<style>.x { color: red }</style>mot<script>var a = 1;</script>", "mot"},
      {"<STYLE type=\"text/css\">p{}</Style>ok", "ok"},
      {"<script>never closed", ""},
      {"a  \t b", "a b"},
      {"&#xD800; &#1114112; &#; &#x;", "&#xD800; &#1114112; &#; &#x;"},
      {"&amp;amp;", "&amp;"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainTextFromHtml(c.html), c.expected) << c.html;
}

TEST(HtmlTextTest, ANumericEntityOfAControlCharacterIsDecodedForTheCheckToRefuse) {
  // The length 4 counts a, byte 1, b and byte 0. Without it the expected string would end before
  // the zero byte.
  EXPECT_EQ(PlainTextFromHtml("a&#1;b&#0;"), std::string("a\x01"
                                                         "b\0",
                                                         4));
}

}  // namespace
}  // namespace travo
